#include "tablesource.h"

#include "board/boardlibrary.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"

#include <QFileInfo>

std::unique_ptr<SignalTable> LibraryTableSource::read(const QString &fileName, QString *problem)
{
    if (!QFileInfo::exists(fileName)) {
        *problem = QStringLiteral("%1: файла нет").arg(fileName);
        return nullptr;
    }
    auto table = std::make_unique<SignalTable>();
    QString message;
    const auto status = SignalTableFile::read(
            fileName, [this](const QString &name) { return m_library.FindBoard(name); }, table.get(), &message);
    if (status == SignalTableFile::ReadStatus::Ok)
        return table;
    *problem = status == SignalTableFile::ReadStatus::BoardNotFound ? QStringLiteral("%1:1: %2").arg(fileName, message)
                                                                    : message;
    return nullptr;
}
