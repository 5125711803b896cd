#include "ui/recovery/autosave.h"

#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/recovery/abandonedsessions.h"
#include "core/recovery/recoveryentry.h"
#include "ui/common/dialogs.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"

#include <QSet>
#include <QStatusBar>

namespace {

constexpr int kStatusMessageMs = 10000;
// A day; more would overflow the timer's milliseconds.
constexpr int kMaxSeconds = 24 * 3600;

int intervalFromEnvironment()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("EZH_AUTOSAVE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : Autosave::kDefaultSeconds;
}

QString question(const RecoveryEntry &entry)
{
    const QString name = entry.displayName().isEmpty() ? entry.contentPath : entry.displayName();
    return QStringLiteral("Найдена несохранённая копия документа %1 от %2. Восстановить?")
            .arg(name, entry.savedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

} // namespace

Autosave::Autosave(DocumentManager &documents, QStatusBar *statusBar, const QString &folder)
    : m_documents(documents),
      m_statusBar(statusBar),
      m_folder(folder),
      m_session(folder)
{
    setIntervalSeconds(intervalFromEnvironment());
    connect(&m_timer, &QTimer::timeout, this, &Autosave::saveNow);
    m_timer.start();
    QTimer::singleShot(0, this, &Autosave::offerRecovered);
}

Autosave::~Autosave() = default;

void Autosave::setIntervalSeconds(int seconds)
{
    m_timer.setInterval(qBound(1, seconds, kMaxSeconds) * 1000);
}

QString Autosave::keyOf(TableDocument *document)
{
    auto it = m_keys.constFind(document);
    if (it != m_keys.constEnd())
        return *it;
    const QString key = QStringLiteral("doc%1").arg(++m_keyCount);
    m_keys.insert(document, key);
    // A saved document's copy would offer an older state than its file
    // holds; a closed one's was refused or saved by the user.
    connect(document, &TableDocument::modifiedChanged, this, [this, key](bool modified) {
        if (!modified)
            drop(key);
    });
    connect(document, &QObject::destroyed, this, [this, document, key] {
        m_keys.remove(document);
        drop(key);
    });
    return key;
}

void Autosave::drop(const QString &key)
{
    m_session.remove(key);
    m_written.remove(key);
}

void Autosave::saveNow()
{
    if (m_ended)
        return;
    QSet<QString> kept;
    QString failure;
    for (TableDocument *document : m_documents.documents()) {
        const SignalTable &table = *document->table();
        // Without a board there is nothing a copy could bring back.
        if (!document->isModified() || !table.hasBoard())
            continue;
        const QString key = keyOf(document);
        kept.insert(key);
        const QStringList stamp = SignalTableFile::compose(table) << table.fileName() << document->title();
        if (m_written.value(key) == stamp)
            continue;
        QString error;
        if (m_session.write(key, table, document->title(), &error))
            m_written.insert(key, stamp);
        else
            failure = error;
    }
    for (const QString &key : m_session.keys()) {
        if (!kept.contains(key))
            drop(key);
    }
    if (!failure.isEmpty())
        reportFailure(failure);
    else
        m_failing = false;
}

void Autosave::reportFailure(const QString &error)
{
    const QString text = QStringLiteral("Не удалось записать копию для восстановления: %1").arg(error);
    m_statusBar->showMessage(text, kStatusMessageMs);
    // Once per run of failures: a box every few minutes would be worse
    // than the fault.
    if (!m_failing)
        Dialogs::error(m_documents.dialogParent(), text);
    m_failing = true;
}

void Autosave::offerRecovered()
{
    if (m_ended)
        return;
    AbandonedSessions abandoned(m_folder);
    QList<RecoveryEntry> restored;
    for (const RecoveryEntry &entry : abandoned.claim()) {
        if (!Dialogs::askYesNo(m_documents.dialogParent(), question(entry)))
            abandoned.discard(entry);
        else if (restore(entry))
            restored.append(entry);
    }
    if (restored.isEmpty())
        return;
    // The old copies go only once the restored documents have copies of
    // their own in this run; until then a crash must not lose them.
    saveNow();
    if (m_failing)
        return;
    for (const RecoveryEntry &entry : restored)
        abandoned.discard(entry);
}

bool Autosave::restore(const RecoveryEntry &entry)
{
    m_documents.ensureBoardLibrary();
    SignalTable table;
    QString message;
    // An empty board name would open the board picker; a copy always has one.
    const auto status =
            entry.load([this](const QString &name) { return name.isEmpty() ? nullptr : m_documents.findBoard(name); },
                       &table, &message);
    if (status != SignalTableFile::ReadStatus::Ok) {
        message += QStringLiteral("\nКопия сохранена до следующего запуска: %1").arg(entry.contentPath);
        if (status == SignalTableFile::ReadStatus::BoardNotFound)
            Dialogs::message(m_documents.dialogParent(), message);
        else
            Dialogs::error(m_documents.dialogParent(), message);
        return false;
    }
    QString title = entry.displayName();
    if (title.isEmpty())
        title = m_documents.unnamedFileName();
    // The copy's content is not its file's: the document is modified.
    m_documents.addDocument(title)->table()->adoptContent(table);
    return true;
}

void Autosave::discardAll()
{
    m_ended = true;
    m_timer.stop();
    m_session.removeAll();
    m_written.clear();
}
