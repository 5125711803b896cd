// The hand-over of files to a running program: the socket lives where only
// its user reaches it, a listener that is not this user's program gets
// nothing, and neither a stale socket file nor someone else's listener keeps
// a start from opening its files and taking later hand-overs.

#include "app/runninginstance.h"
#include "testboards.h"
#include "testfolder.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>

namespace {

// The user that Listener::OtherUser listens as. Switching to it takes root, so the test that uses
// it skips that row for anyone else.
const uid_t kNobody = 65534;

// ThisUser and FailsPeerCheck build the same listener. They differ in the peer check the test
// gives to RunningInstance: a check that refuses everything plays the foreign user, so that case
// runs without root.
enum class Listener { StaleFile, ThisUser, FailsPeerCheck, OtherUser };

// A socket file at a path that is no program of ours: bound and left
// behind, or listening and never answering. Listening as another user
// takes root.
class PlainListener
{
public:
    // Each early return leaves m_valid false, so a test must check isValid() before it draws
    // conclusions from the listener.
    PlainListener(const QString &path, bool listening, uid_t listenAs = ::geteuid())
        : m_path(QFile::encodeName(path)),
          m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must be shorter than sun_path, so that at least one zero byte of the
        // initialised address remains behind it as its end.
        if (m_fd < 0 || m_path.size() >= int(sizeof address.sun_path))
            return;
        std::memcpy(address.sun_path, m_path.constData(), m_path.size());
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return;
        if (!listening) {
            ::close(m_fd); // the file stays, as a killed program leaves it
            // With -1 neither received() nor the destructor touches the closed descriptor, whose
            // number the system may have given to another file by then.
            m_fd = -1;
            m_valid = true;
            return;
        }
        // The peer credentials are those of the one who calls listen().
        const uid_t own = ::geteuid();
        // The switch comes after bind(), which still ran as the own user and could create the file
        // in a folder closed to others. Just the effective user changes, so root can switch back
        // afterwards.
        if (listenAs != own && ::seteuid(listenAs) != 0)
            return;
        const bool listens = ::listen(m_fd, 8) == 0;
        // Going on as the wrong user would spoil the tests that follow, so a failed return ends
        // the process.
        if (listenAs != own && ::seteuid(own) != 0)
            qFatal("cannot become user %u again", unsigned(own));
        // Without O_NONBLOCK the accept() loop in received() would hang as soon as no further
        // connection is waiting.
        m_valid = listens && ::fcntl(m_fd, F_SETFL, O_NONBLOCK) == 0;
    }

    ~PlainListener()
    {
        for (int connection : m_connections)
            ::close(connection);
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(m_path.constData());
    }

    bool isValid() const { return m_valid; }

    // What each connection made so far has brought.
    QList<QByteArray> received()
    {
        // A client can connect and send while its connection still waits in the backlog, so
        // accepting this late loses nothing. Each connection gets an entry at the same index in
        // both lists, even if it never sends a byte.
        for (int connection; m_fd >= 0 && (connection = ::accept(m_fd, nullptr, nullptr)) >= 0;) {
            m_connections << connection;
            m_received << QByteArray();
        }
        for (int i = 0; i < m_connections.size(); ++i) {
            char buffer[4096];
            ssize_t size;
            // The loop ends on 0, when the peer has closed, and on -1, when nothing is waiting.
            // Bytes sent before the peer closed are still delivered. Repeated calls add to what
            // was read before.
            while ((size = ::recv(m_connections[i], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                m_received[i].append(buffer, int(size));
        }
        return m_received;
    }

private:
    QByteArray m_path;
    int m_fd;
    bool m_valid = false;
    QList<int> m_connections;
    QList<QByteArray> m_received;
};

// Creates the socket file at once, so the path must still be free: bind() fails on an existing
// file and isValid() then reports false.
std::unique_ptr<PlainListener> makeListener(Listener kind, const QString &path)
{
    switch (kind) {
    case Listener::StaleFile:
        return std::make_unique<PlainListener>(path, false);
    case Listener::ThisUser:
    case Listener::FailsPeerCheck:
        return std::make_unique<PlainListener>(path, true);
    case Listener::OtherUser:
        return std::make_unique<PlainListener>(path, true, kNobody);
    }
    return nullptr;
}

// True for an empty list as well. The tests therefore first check that a connection was made, or
// silence would prove nothing.
bool nobodyGotAnything(const QList<QByteArray> &received)
{
    return std::all_of(received.begin(), received.end(), [](const QByteArray &bytes) { return bytes.isEmpty(); });
}

// A hand-over from a later start of the same user; it waits for the answer,
// so it runs beside the event loop of the program that answers.
RunningInstance::HandOver handOverFromAnotherStart(const QString &settingsFile, const QStringList &files)
{
    // Capturing by reference is fine because result.get() below waits for the worker before the
    // arguments go out of scope. The second RunningInstance lives entirely in the worker thread.
    auto result = std::async(std::launch::async, [&] { return RunningInstance(settingsFile).handOver(files); });
    // Polls instead of blocking: qWait() runs this thread's event loop, which the answering
    // instance needs. Waiting in get() straight away would keep it from answering.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(20);
    return result.get();
}

// Gives the process id recorded in the lock file without trying to take the lock, or 0 if no lock
// information can be read.
qint64 lockHolder(const QString &lockFile)
{
    QLockFile probe(lockFile);
    qint64 pid = 0;
    QString host, application;
    return probe.getLockInfo(&pid, &host, &application) ? pid : 0;
}

} // namespace

// QTest::addColumn() and QFETCH() need the metatypes, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Listener)
Q_DECLARE_METATYPE(RunningInstance::HandOver)

class TestRunningInstance : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, with cleanup() after it even when a check failed, so changes to
    // the environment do not leak into the next row.
    void init();
    void cleanup();

    void theSocketLivesInAFolderOnlyThisUserEnters_data();
    void theSocketLivesInAFolderOnlyThisUserEnters();
    void aListenerThatIsNotOurProgramGetsNothingAndGivesWay_data();
    void aListenerThatIsNotOurProgramGetsNothingAndGivesWay();
    void aStartThatCannotHandOverOpensItsFilesItself_data();
    void aStartThatCannotHandOverOpensItsFilesItself();

private:
    std::unique_ptr<TestFolder> m_dir;
    // The environment values found by init(), which cleanup() puts back.
    QByteArray m_runtime, m_temp;
};

void TestRunningInstance::init()
{
    m_dir = std::make_unique<TestFolder>();
    QVERIFY(m_dir->isValid());
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    m_temp = qgetenv("TMPDIR");
}

void TestRunningInstance::cleanup()
{
    for (const auto &[name, value] : { std::pair("XDG_RUNTIME_DIR", m_runtime), std::pair("TMPDIR", m_temp) }) {
        // qgetenv() gives an empty value for an unset variable, so that case is restored by
        // unsetting it.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    m_dir.reset();
}

void TestRunningInstance::theSocketLivesInAFolderOnlyThisUserEnters_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::addColumn<QString>("ownFolderFoundAs"); // "", "open" or "link"
    QTest::addColumn<QString>("expectedFolder");   // relative to the test folder; empty: no socket

    QTest::newRow("the user's runtime folder") << true << ""
                                               << "run";
    QTest::newRow("a folder of its own") << false << ""
                                         << "tmp/ezh-signals-" + QString::number(::geteuid());
    QTest::newRow("its own folder open to others") << false << "open"
                                                   << "";
    QTest::newRow("a link in place of its own folder") << false << "link"
                                                       << "";
}

// Points both environment variables into the test folder, prepares what the row wants to be found
// there and then looks at the folder of the socket name that RunningInstance chooses.
void TestRunningInstance::theSocketLivesInAFolderOnlyThisUserEnters()
{
    QFETCH(bool, runtimeFolder);
    QFETCH(QString, ownFolderFoundAs);
    QFETCH(QString, expectedFolder);
    const QByteArray run = QFile::encodeName(m_dir->path("run"));
    const QByteArray temp = QFile::encodeName(m_dir->path("tmp"));
    const QByteArray own = temp + "/ezh-signals-" + QByteArray::number(::geteuid());
    QVERIFY(::mkdir(run.constData(), 0700) == 0 && ::mkdir(temp.constData(), 0777) == 0);
    if (runtimeFolder)
        qputenv("XDG_RUNTIME_DIR", run);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temp);
    // mkdir() applies the umask, which could turn 0755 into 0700 and defeat the row. The chmod()
    // sets the mode exactly.
    if (ownFolderFoundAs == "open")
        QVERIFY(::mkdir(own.constData(), 0755) == 0 && ::chmod(own.constData(), 0755) == 0);
    // The link leads to a folder with mode 0700 that belongs to this user. A check that followed
    // the link would find nothing wrong, so the link itself has to be noticed.
    if (ownFolderFoundAs == "link")
        QVERIFY(::symlink(run.constData(), own.constData()) == 0);

    RunningInstance instance(m_dir->settingsFile());
    // A refused folder shows as an empty server name, and the hand-over must then report NotTaken.
    if (expectedFolder.isEmpty()) {
        QCOMPARE(instance.serverName(), QString());
        QCOMPARE(instance.handOver({ m_dir->path("a.st") }), RunningInstance::HandOver::NotTaken);
        return;
    }
    QCOMPARE(QFileInfo(instance.serverName()).path(), m_dir->path(expectedFolder));
    struct stat folder;
    // lstat() does not follow links, so the mode and owner compared below are those of the entry
    // itself. The mask 0777 drops the file type bits from st_mode.
    QVERIFY(::lstat(QFile::encodeName(m_dir->path(expectedFolder)).constData(), &folder) == 0);
    QCOMPARE(folder.st_mode & 0777, 0700u);
    QCOMPARE(folder.st_uid, ::geteuid());
    // Another settings file, another socket in the same folder.
    RunningInstance other(m_dir->path("other.ini"));
    QCOMPARE(QFileInfo(other.serverName()).path(), m_dir->path(expectedFolder));
    // The name depends on the settings file, so programs with different settings do not hand files
    // to each other.
    QVERIFY(other.serverName() != instance.serverName());
}

// The column givesWay tells whether listen() may take over the socket path from the listener found
// there.
void TestRunningInstance::aListenerThatIsNotOurProgramGetsNothingAndGivesWay_data()
{
    QTest::addColumn<Listener>("listener");
    QTest::addColumn<RunningInstance::HandOver>("handOver");
    QTest::addColumn<bool>("givesWay");

    QTest::newRow("stale socket file") << Listener::StaleFile << RunningInstance::HandOver::NotTaken << true;
    QTest::newRow("fails the peer check") << Listener::FailsPeerCheck << RunningInstance::HandOver::OtherUser << true;
    // Passes the peer check: it is taken for a busy program of this user.
    QTest::newRow("of this user, never answers") << Listener::ThisUser << RunningInstance::HandOver::NotTaken << false;
}

void TestRunningInstance::aListenerThatIsNotOurProgramGetsNothingAndGivesWay()
{
    QFETCH(Listener, listener);
    QFETCH(RunningInstance::HandOver, handOver);
    QFETCH(bool, givesWay);
    const QString settings = m_dir->settingsFile();
    const QStringList files = { m_dir->path("a.st"), m_dir->path("b.st") };
    RunningInstance::PeerCheck refuse = [](const QLocalSocket &) { return false; };
    RunningInstance instance(settings,
                             listener == Listener::FailsPeerCheck ? refuse : RunningInstance::defaultPeerCheck());
    QVERIFY(!instance.serverName().isEmpty());
    // The listener takes the path before instance.listen() is called, as if it had been there
    // before this start.
    const auto plain = makeListener(listener, instance.serverName());
    QVERIFY(plain->isValid());

    QCOMPARE(instance.handOver(files), handOver);
    if (listener == Listener::FailsPeerCheck) {
        // The connection itself must have happened. Only then do the empty bytes show that the
        // peer check came before any file name was sent.
        QVERIFY(!plain->received().isEmpty());
        QVERIFY(nobodyGotAnything(plain->received()));
    }

    // This start takes the later hand-overs, unless the listener seems to
    // be a program of this user.
    QSignalSpy received(&instance, &RunningInstance::filesReceived);
    // The helper builds its instance from the same settings, so it looks for the same socket. It
    // reaches this instance if listen() took over the path, and otherwise the silent listener,
    // which leads to NotTaken.
    instance.listen();
    QCOMPARE(handOverFromAnotherStart(settings, files),
             givesWay ? RunningInstance::HandOver::Taken : RunningInstance::HandOver::NotTaken);
    if (givesWay) {
        // Retries, because the signal may come a little after the answer that released the other
        // start.
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), files);
    }
    // The later start uses the default peer check, which this listener would pass. Still no bytes
    // here means that its path really was taken over.
    if (listener == Listener::FailsPeerCheck)
        QVERIFY(nobodyGotAnything(plain->received()));
}

void TestRunningInstance::aStartThatCannotHandOverOpensItsFilesItself_data()
{
    QTest::addColumn<Listener>("listener");

    QTest::newRow("listener of this user that never answers") << Listener::ThisUser;
    QTest::newRow("listener of another user") << Listener::OtherUser;
}

// Runs the real program against a listener that holds its socket path and takes the lock file
// beside the document as the sign that the document was opened.
void TestRunningInstance::aStartThatCannotHandOverOpensItsFilesItself()
{
    QFETCH(Listener, listener);
    if (listener == Listener::OtherUser && ::geteuid() != 0)
        QSKIP("a listener of another user takes root");
    m_dir->writeLines(QStringLiteral("boards.pl"), TestBoards::di8Library);
    m_dir->writeLibrarySettings(QStringLiteral("boards.pl"));
    m_dir->writeLines(QStringLiteral("b.st"), TestBoards::di8Document);
    // The temporary instance only supplies the socket name. The program gets the same settings
    // file and inherits the environment, so it arrives at the same path.
    const auto plain = makeListener(listener, RunningInstance(m_dir->settingsFile()).serverName());
    QVERIFY(plain->isValid());

    QProcess program;
    program.setWorkingDirectory(m_dir->folder());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(EZH_APP),
                  { QStringLiteral("--settings"), m_dir->settingsFile(), QStringLiteral("b.st") });
    QVERIFY(program.waitForStarted());
    const bool opened =
            QTest::qWaitFor([&] { return lockHolder(m_dir->path("b.st.lock")) == program.processId(); }, 15000);
    // processId() is 0 once the program has ended, and lockHolder() gives 0 without a lock, so the
    // comparison above would also hold after a crash. The state must therefore be read too, and
    // before kill().
    const bool running = program.state() == QProcess::Running;
    // Kills the program before the checks, since a failing QVERIFY returns at once and would leave
    // it running.
    program.kill();
    program.waitForFinished();
    QVERIFY(opened);
    QVERIFY(running);
    if (listener == Listener::OtherUser) {
        QVERIFY(!plain->received().isEmpty());
        QVERIFY(nobodyGotAnything(plain->received()));
    }
}

QTEST_MAIN(TestRunningInstance)
#include "test_runninginstance.moc"
