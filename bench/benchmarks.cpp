// ezh-bench: how long the readers, writers and exports take on a generated
// project, each set against its floor, the time of merely reading the same
// inputs and writing outputs of the same size.
//
//   ezh-bench [--boards N] [--max-ratio R] [Google Benchmark options]
//
// --boards: boards of the generated project (default 200); --max-ratio: the
// exit status is 1 when a figure takes more than R times its floor
// (default 3). bench/run-bench.sh builds and runs it.

#include "benchinputs.h"
#include "ratioreporter.h"

#include "core/board/boardlibrary.h"
#include "core/book/bookexportrun.h"
#include "core/book/exportsteps.h"
#include "core/btb/btbexportrun.h"
#include "core/common/filedocumentsource.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/doc/tablefiles.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/text/linefile.h"
#include "core/word/docxpackage.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// Points at the BenchInputs local to main(), set there before anything is generated or registered.
// Functions registered by bare name, such as tablesRead(), take no argument but the state and
// reach the paths through it.
BenchInputs *g_inputs = nullptr;

// Answers No and keeps quiet: the outputs are written fresh, so nothing is
// asked; a message would mean a broken input and fails the run.
class QuietPrompt : public UserPrompt
{
public:
    bool askYesNo(const QString &) override { return false; }
    void showMessage(const QString &message) override { m_message = message; }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Passes ok through, so that callers can test and leave in one expression; after SkipWithError
// they must return, as it does not end their function. The error comes by reference: a variable
// filled by the call in the ok argument is seen with its new text here, whichever argument is
// evaluated first.
bool check(benchmark::State &state, bool ok, const QString &error)
{
    if (!ok)
        state.SkipWithError(error.toUtf8().constData());
    return ok;
}

// --- floors -------------------------------------------------------------

void readLines(benchmark::State &state, const QStringList &paths)
{
    for (auto _ : state) {
        for (const QString &path : paths) {
            QStringList lines;
            QString error;
            if (!check(state, LineFile::readLines(path, &lines, &error), error))
                return;
            benchmark::DoNotOptimize(lines.size());
        }
    }
}

// Text-like bytes of a given size: lines of 40 characters ending CR LF.
QByteArray filler(qint64 size)
{
    QByteArray bytes(size, 'x');
    // For size 100 the CR LF pairs land at 40 and 82, and x fills the 16 bytes from 84 on. The
    // test on i + 1 keeps a pair from being split: size 41 gets no CR at all.
    for (qint64 i = 40; i + 1 < size; i += 42) {
        bytes[i] = '\r';
        bytes[i + 1] = '\n';
    }
    return bytes;
}

// paths and sizes run in parallel: sizes[i] is the length written to paths[i], so sizes must be at
// least as long. The contents are built before the loop, which leaves only the writing in the
// measured time.
void writeFiles(benchmark::State &state, const QStringList &paths, const std::vector<qint64> &sizes)
{
    std::vector<QByteArray> contents;
    for (qint64 size : sizes)
        contents.push_back(filler(size));
    for (auto _ : state) {
        for (int i = 0; i < paths.size(); ++i) {
            QString error;
            if (!check(state, LineFile::writeBytes(paths.at(i), contents.at(size_t(i)), &error), error))
                return;
        }
    }
}

// Everything an export reads, read with the readers it uses.
struct ProjectInputs
{
    // documents is built with the address of library, so a filled struct must stay where it is.
    // The order of the members matters too: documents, declared last, is destroyed first, while
    // the library still exists.
    BoardLibrary library;
    Project project;
    std::unique_ptr<FileDocumentSource> documents;

    // Stops at the first file that fails, with *error from its reader; a project status other than
    // Ok is a failure too. documents stays null then, so it may be used only after true.
    bool read(QString *error)
    {
        const AppSettings &settings = g_inputs->settings();
        if (!BoardLibrary::load(settings.boardLibraryFileName, &library, error)
            || ProjectFile::read(g_inputs->projectFile(), &project, error) != ProjectFile::ReadStatus::Ok)
            return false;
        documents = std::make_unique<FileDocumentSource>(&library);
        return true;
    }
};

// Reads everything an export reads, as the exports read it.
bool readAllInputs(benchmark::State &state)
{
    const AppSettings &settings = g_inputs->settings();
    // Local to the call, so each iteration of a floor loads the library and the project anew, as
    // one export does.
    ProjectInputs inputs;
    QString error;
    if (!check(state, inputs.read(&error), error))
        return false;
    for (const Project::Grid grid : inputs.project.grids()) {
        for (const BoardRow &row : inputs.project.rows(grid)) {
            if (!row.fileName.isEmpty()
                && !check(state, inputs.documents->documentForFile(row.fileName), inputs.documents->lastProblem()))
                return false;
        }
    }
    for (const QString &path : { settings.lathePanelFileName, settings.sysFileName }) {
        QStringList lines;
        if (!check(state, LineFile::readLines(path, &lines, &error), error))
            return false;
    }
    return true;
}

// Takes the size to write from the output itself, which main() has exported once before the
// benchmarks run; the floor- prefix keeps the copy from overwriting it. Size and filler are fixed
// before the loop, so an iteration is one full read and one write.
void readProjectInputs(benchmark::State &state, const QString &output)
{
    const QString outPath = g_inputs->outputFile(QStringLiteral("floor-") + output);
    const QByteArray content = filler(QFileInfo(g_inputs->outputFile(output)).size());
    for (auto _ : state) {
        QString error;
        if (!readAllInputs(state) || !check(state, LineFile::writeBytes(outPath, content, &error), error))
            return;
    }
}

// The unpacked size of a part of a zip archive, or -1.
qint64 unpackedSize(const QString &path, const QString &part)
{
    // The size comes from the archive's directory, so nothing is unpacked. An archive that does
    // not open, a missing part and an unreadable entry give -1, which an empty part of size 0
    // cannot be mistaken for.
    QuaZip zip(path);
    QuaZipFileInfo64 info;
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(part) || !zip.getCurrentFileInfo(&info))
        return -1;
    return qint64(info.uncompressedSize);
}

// Markup-like bytes of a given size: table rows and line shapes whose
// numbers change from row to row, so that they pack about as tightly as a
// document part of that size.
QByteArray markupFiller(qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size + 2048);
    for (int n = 1; bytes.size() < size; ++n) {
        const QByteArray i = QByteArray::number(n);
        // The offset grows by 4233 a row and wraps below 1270000: row 300 gives 1269900, row 301
        // gives 4133.
        const QByteArray emu = QByteArray::number(n * 4233 % 1270000);
        bytes += "<w:tr><w:trPr><w:trHeight w:val=\"280\" w:hRule=\"exact\"/></w:trPr><w:tc><w:tcPr>"
                 "<w:tcW w:w=\"800\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>"
                + QByteArray::number(n % 40 + 1)
                + "</w:t></w:r></w:p></w:tc><w:tc><w:tcPr><w:tcW w:w=\"6000\" w:type=\"dxa\"/></w:tcPr><w:p><w:r>"
                  "<w:t>S"
                + i + "_" + QByteArray::number(n % 7)
                + "</w:t></w:r></w:p></w:tc></w:tr>"
                  "<w:r><w:drawing><wp:anchor relativeHeight=\""
                + i
                + "\" behindDoc=\"0\" locked=\"0\">"
                  "<wp:positionH relativeFrom=\"column\"><wp:posOffset>"
                + emu
                + "</wp:posOffset></wp:positionH>"
                  "<wp:extent cx=\""
                + emu + "\" cy=\"0\"/><wp:docPr id=\"" + i + "\" name=\"Line " + i
                + "\"/>"
                  "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
                  "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"
                  "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
    }
    bytes.truncate(size);
    return bytes;
}

// One part packed into a new zip archive, as a .docx is written: through
// a save file, with the same library and deflate level, in pieces.
bool writeZip(const QString &path, const QByteArray &part, QString *error)
{
    constexpr qsizetype kPiece = 256 * 1024;
    // Data goes to a temporary file that replaces path only at commit(); a return before that
    // leaves an older file at path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QuaZip zip(&file);
    // Closing the archive must leave the device open, because commit() below works only on an open
    // file.
    zip.setAutoClose(false);
    // Without data descriptors the sizes and checksum are put into the entry's header after its
    // data, which takes a device that can seek.
    zip.setDataDescriptorWritingEnabled(false);
    bool written = zip.open(QuaZip::mdCreate);
    if (written) {
        QuaZipFile entry(&zip);
        written = entry.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("word/document.xml")), nullptr, 0,
                             Z_DEFLATED, DocxPackage::kCompressionLevel);
        for (qsizetype at = 0; written && at < part.size(); at += kPiece) {
            const qsizetype size = std::min(kPiece, part.size() - at);
            written = entry.write(part.constData() + at, size) == size;
        }
        // Closing flushes what deflate still holds, so the entry's error state is final only after
        // it.
        entry.close();
        written = written && entry.getZipError() == ZIP_OK;
    }
    // This writes the archive's directory, so it has to come before commit(). The test below
    // reaches commit() only when the earlier steps succeeded.
    zip.close();
    if (!written || zip.getZipError() != ZIP_OK || !file.commit()) {
        *error = path + QStringLiteral(": the floor archive was not written");
        return false;
    }
    return true;
}

// The floor of the .docx export: its inputs read and a zip archive written
// whose one part has the unpacked size of the export's document part.
void readInputsWriteDocxLike(benchmark::State &state, const QString &output)
{
    const QString outPath = g_inputs->outputFile(QStringLiteral("floor-") + output);
    const qint64 size = unpackedSize(g_inputs->outputFile(output), QStringLiteral("word/document.xml"));
    if (!check(state, size >= 0, g_inputs->outputFile(output) + QStringLiteral(": no document part")))
        return;
    // Built once before the loop, so the floor pays for packing the markup, not for making it.
    const QByteArray part = markupFiller(size);
    for (auto _ : state) {
        QString error;
        if (!readAllInputs(state) || !check(state, writeZip(outPath, part, &error), error))
            return;
    }
}

// --- figures ------------------------------------------------------------

void libraryLoad(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        BoardLibrary library;
        QString error;
        if (!check(state, BoardLibrary::load(path, &library, &error), error))
            return;
        benchmark::DoNotOptimize(library.boardCount());
    }
}

void tablesRead(benchmark::State &state)
{
    // Loaded before the loop, which keeps its cost out of this figure; LibraryLoad measures it
    // separately.
    BoardLibrary library;
    QString error;
    if (!check(state, BoardLibrary::load(g_inputs->libraryFile(), &library, &error), error))
        return;
    for (auto _ : state) {
        for (const QString &path : g_inputs->tableFiles()) {
            SignalTable table;
            if (!check(state, TableFiles::read(path, library, &table, &error) == SignalTableFile::ReadStatus::Ok,
                       error))
                return;
        }
    }
}

// Borrows the tables main() has read. Table i goes to tableCopy(i), the file whose size main()
// took for the floor, so both sides of the pair stand for the same tables.
void tablesWrite(benchmark::State &state, const std::vector<std::unique_ptr<SignalTable>> *tables)
{
    for (auto _ : state) {
        for (size_t i = 0; i < tables->size(); ++i) {
            QString error;
            if (!check(state, SignalTableFile::write(g_inputs->tableCopy(int(i)), *(*tables)[i], &error), error))
                return;
        }
    }
}

void projectLoad(benchmark::State &state)
{
    for (auto _ : state) {
        Project project;
        QString error;
        if (!check(state, ProjectFile::read(g_inputs->projectFile(), &project, &error) == ProjectFile::ReadStatus::Ok,
                   error))
            return;
    }
}

// One complete export, reading of the inputs included, which is why the floor reads them too.
// start() and run() tell their outcome only as a bool, so the error text is the message the prompt
// was shown last.
bool exportBtbOnce(const QString &out, QString *error)
{
    QFile::remove(out);
    ProjectInputs inputs;
    if (!inputs.read(error))
        return false;
    QuietPrompt prompt;
    BtbExportRun command(inputs.project, *inputs.documents, prompt, g_inputs->settings());
    const bool ok = command.start(BtbExportRun::Save) && command.run(out);
    *error = prompt.message();
    return ok;
}

// Has the signature of exportBtbOnce(), so exportFigure() can take either. Once the inputs are
// read, errors come from two places: the prompt when start() refuses, the result when run() does
// not end in Saved.
bool exportDocxOnce(const QString &out, QString *error)
{
    ProjectInputs inputs;
    if (!inputs.read(error))
        return false;
    QuietPrompt prompt;
    BookExportRun command(inputs.project, *inputs.documents, prompt);
    ExportSteps steps(nullptr, nullptr);
    if (!command.start()) {
        *error = prompt.message();
        return false;
    }
    DocxPackage package(out);
    const BookExport::Result result = command.run(out, &steps, &package);
    *error = result.error;
    return result.status == BookExport::Result::Status::Saved;
}

// once must write a complete output to the path it is given and return false with a text on
// failure. The file of the last iteration stays in place, so a floor that looks up its size
// afterwards still finds it.
void exportFigure(benchmark::State &state, bool (*once)(const QString &, QString *), const QString &output)
{
    const QString out = g_inputs->outputFile(output);
    for (auto _ : state) {
        // Each run writes a new file, not over its own last output.
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        QString error;
        if (!check(state, once(out, &error), error))
            return;
    }
}

// --- set-up -------------------------------------------------------------

struct Options
{
    int boards = 200;
    double maxRatio = 3.0;
};

// Takes this program's own options out of argv, leaving Google Benchmark's.
bool takeOptions(int *argc, char **argv, Options *options)
{
    // Compacts argv in place, starting behind the program name: from ezh-bench --boards 50
    // --benchmark_list_tests, argc 4, it keeps the first and the last and sets argc to 2.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        // An option in last place has no value and is not taken; it stays in argv, where main()
        // rejects it as unrecognized.
        if (std::strcmp(argv[i], "--boards") == 0 && i + 1 < *argc) {
            // atoi gives 0 for text that does not start with a number, which the check at the end
            // turns into a usage error.
            options->boards = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--max-ratio") == 0 && i + 1 < *argc) {
            options->maxRatio = std::atof(argv[++i]);
        } else {
            argv[kept++] = argv[i];
        }
    }
    *argc = kept;
    return options->boards > 0 && options->maxRatio > 0;
}

std::vector<qint64> fileSizes(const QStringList &paths)
{
    std::vector<qint64> sizes;
    for (const QString &path : paths)
        sizes.push_back(QFileInfo(path).size());
    return sizes;
}

// Registers the figure under name and its floor under name/floor. The list of figures in main()
// repeats these names, so change both together. Real time is used because waiting for the disk
// would not show in processor time.
void registerPair(const char *name, std::function<void(benchmark::State &)> figure,
                  std::function<void(benchmark::State &)> floor)
{
    benchmark::RegisterBenchmark(name, figure)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(name) + "/floor").c_str(), floor)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    // Has to come before the check for unrecognized arguments, which would refuse --boards and
    // --max-ratio.
    if (!takeOptions(&argc, argv, &options)) {
        std::fprintf(stderr, "usage: ezh-bench [--boards N] [--max-ratio R] [benchmark options]\n");
        return 2;
    }
    // Qt gets just the program name, so it cannot consume a benchmark option. It keeps a reference
    // to this variable, which must live as long as app.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    BenchInputs inputs;
    g_inputs = &inputs;
    QString error;
    if (!inputs.generate(options.boards, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    // The tables to write, and the outputs whose sizes the floors copy.
    BoardLibrary library;
    std::vector<std::unique_ptr<SignalTable>> tables;
    QStringList copies;
    // After a failure no later set-up step runs, so error still holds the text of the first one.
    bool ready = BoardLibrary::load(inputs.libraryFile(), &library, &error);
    for (int i = 0; ready && i < inputs.tableFiles().size(); ++i) {
        tables.push_back(std::make_unique<SignalTable>());
        ready = TableFiles::read(inputs.tableFiles().at(i), library, tables.back().get(), &error)
                        == SignalTableFile::ReadStatus::Ok
                && SignalTableFile::write(inputs.tableCopy(i), *tables.back(), &error);
        // The floor writes to out/st/0.st.floor and so on, beside the real outputs instead of over
        // them.
        copies.append(inputs.tableCopy(i) + QStringLiteral(".floor"));
    }
    // These trial exports leave the files from which the export floors take their sizes, and show
    // a broken input before any time is measured.
    ready = ready && exportBtbOnce(inputs.outputFile(QStringLiteral("out.btb")), &error)
            && exportDocxOnce(inputs.outputFile(QStringLiteral("out.docx")), &error);
    if (!ready) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    QStringList written;
    for (int i = 0; i < inputs.tableFiles().size(); ++i)
        written.append(inputs.tableCopy(i));

    const QString boards = QString::number(options.boards);
    const std::vector<RatioReporter::Figure> figures = {
        { "LibraryLoad", "board library load (16 types)" },
        { "LibraryLoad1000", "board library load (1000 types)" },
        { "TableRead", QStringLiteral(".st read (%1 files)").arg(boards).toStdString() },
        { "TableWrite", QStringLiteral(".st write (%1 files)").arg(boards).toStdString() },
        { "ProjectLoad", QStringLiteral("project load (%1 boards)").arg(boards).toStdString() },
        { "ExportBtb", QStringLiteral(".btb export (%1 boards)").arg(boards).toStdString() },
        { "ExportDocx", QStringLiteral(".docx export (%1 boards)").arg(boards).toStdString() },
    };
    const QString library16 = inputs.libraryFile();
    const QString library1000 = inputs.largeLibraryFile();
    registerPair(
            "LibraryLoad", [library16](benchmark::State &s) { libraryLoad(s, library16); },
            [library16](benchmark::State &s) { readLines(s, { library16 }); });
    registerPair(
            "LibraryLoad1000", [library1000](benchmark::State &s) { libraryLoad(s, library1000); },
            [library1000](benchmark::State &s) { readLines(s, { library1000 }); });
    registerPair("TableRead", tablesRead, [&inputs](benchmark::State &s) { readLines(s, inputs.tableFiles()); });
    // Taken before the benchmarks run. The lambdas below hold tables, copies and tableSizes by
    // reference, so these must live until RunSpecifiedBenchmarks() returns.
    const std::vector<qint64> tableSizes = fileSizes(written);
    registerPair(
            "TableWrite", [&tables](benchmark::State &s) { tablesWrite(s, &tables); },
            [&copies, &tableSizes](benchmark::State &s) { writeFiles(s, copies, tableSizes); });
    registerPair("ProjectLoad", projectLoad,
                 [&inputs](benchmark::State &s) { readLines(s, { inputs.projectFile() }); });
    registerPair(
            "ExportBtb", [](benchmark::State &s) { exportFigure(s, exportBtbOnce, QStringLiteral("out.btb")); },
            [](benchmark::State &s) { readProjectInputs(s, QStringLiteral("out.btb")); });
    registerPair(
            "ExportDocx", [](benchmark::State &s) { exportFigure(s, exportDocxOnce, QStringLiteral("out.docx")); },
            [](benchmark::State &s) { readInputsWriteDocxLike(s, QStringLiteral("out.docx")); });

    // Colour only on a terminal, so that output sent to a file or pipe has no escape codes.
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printRatios(figures, options.maxRatio) ? 0 : 1;
}
