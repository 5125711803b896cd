#include "core/text/inputfile.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace InputFile {

namespace {

const char *const kNotRegular = "это не обычный файл";
const char *const kFolder = "это папка";

QString tooLarge()
{
    return QStringLiteral("он больше %1 МБ").arg(kMaxSize / (1024 * 1024));
}

bool fail(Failure *failure, Failure::Stage stage, const QString &reason)
{
    failure->stage = stage;
    failure->reason = reason;
    return false;
}

// Opens path for reading when it is a regular file. The kind is asked of
// the opened file, not of the name beforehand, so that nothing put in its
// place meanwhile is read; opening does not wait for a pipe's writer.
bool openRegular(const QString &path, QFile *file, Failure *failure)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(failure, Failure::Open, QString::fromUtf8(info.isDir() ? kFolder : kNotRegular));
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(failure, Failure::Open, file->errorString());
    return true;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(failure, Failure::Open, qt_error_string(errno));
    struct stat status;
    const char *refused = nullptr;
    if (::fstat(fd, &status) != 0)
        refused = "";
    else if (S_ISDIR(status.st_mode))
        refused = kFolder;
    else if (!S_ISREG(status.st_mode))
        refused = kNotRegular;
    if (refused) {
        const QString reason = *refused ? QString::fromUtf8(refused) : qt_error_string(errno);
        ::close(fd);
        return fail(failure, Failure::Open, reason);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(failure, Failure::Open, file->errorString());
    }
    return true;
#endif
}

} // namespace

bool read(const QString &path, QByteArray *bytes, Failure *failure)
{
    QFile file;
    if (!openRegular(path, &file, failure))
        return false;
    const qint64 size = file.size();
    if (size > kMaxSize)
        return fail(failure, Failure::Read, tooLarge());
    // Read to the end, not to the size seen at the start: a file that grows
    // meanwhile is still bounded.
    QByteArray content;
    content.resize(qsizetype(size) + 1);
    qint64 done = 0;
    for (;;) {
        if (done == content.size())
            content.resize(qsizetype(qMin(kMaxSize + 1, done * 2 + 4096)));
        const qint64 got = file.read(content.data() + done, content.size() - done);
        if (got < 0)
            return fail(failure, Failure::Read, file.errorString());
        if (got == 0)
            break;
        done += got;
        if (done > kMaxSize)
            return fail(failure, Failure::Read, tooLarge());
    }
    content.resize(qsizetype(done));
    *bytes = std::move(content);
    return true;
}

bool read(const QString &path, QByteArray *bytes, QString *error)
{
    Failure failure;
    if (read(path, bytes, &failure))
        return true;
    *error = (failure.stage == Failure::Open ? QStringLiteral("%1: не удаётся открыть файл: %2")
                                             : QStringLiteral("%1: не удаётся прочитать файл: %2"))
                     .arg(path, failure.reason);
    return false;
}

} // namespace InputFile
