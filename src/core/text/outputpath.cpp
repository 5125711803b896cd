/*
 * Decides whether a result may go to a path before anything is written there. checkOutputPath
 * tests the name alone first, then what the disk holds at it, and last compares it with each input
 * through isSameFile. The first refusal ends the check with its own message.
 */
#include "core/text/outputpath.h"

#include "core/text/fileidentity.h"
#include "core/text/filenamelength.h"
#include "core/text/reservedfilename.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

using FileIdentity::toPath;

bool isSameFile(const std::filesystem::path &a, const QString &b)
{
    if (b.isEmpty())
        return false;
    // With an error code equivalent() does not throw; an input that cannot be examined sets ec and
    // so counts as a different file.
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, toPath(b), ec);
    return !ec && same;
}

} // namespace

bool checkOutputPath(const QString &output, const QStringList &inputs, QString *error)
{
    if (output.isEmpty()) {
        *error = QStringLiteral("не задано имя файла для записи");
        return false;
    }
    if (!ReservedFileName::checkWritable(output, error) || !FileNameLength::checkWritable(output, error))
        return false;
    const std::filesystem::path path = toPath(output);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Nothing exists here yet, so no input can be this file.
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    // The type none means the query itself failed, so ec holds the reason.
    if (status.type() == std::filesystem::file_type::none) {
        *error = QStringLiteral("%1: не удаётся проверить файл: %2")
                         .arg(output, QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        *error = QStringLiteral("%1: это не обычный файл (папка, устройство, канал или сокет), "
                                "запись в него отменена")
                         .arg(output);
        return false;
    }
    for (const QString &input : inputs) {
        if (isSameFile(path, input)) {
            *error = QStringLiteral("%1: это один из входных файлов (%2), результат в него не записан")
                             .arg(output, input);
            return false;
        }
    }
    return true;
}
