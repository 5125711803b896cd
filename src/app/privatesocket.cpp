#include "app/privatesocket.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#include <sddl.h>

#include <vector>
#elif defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_WIN)

// The TOKEN_USER of a process; empty when it cannot be read (a process of
// another user usually keeps its token closed).
std::vector<char> tokenUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> user(size);
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    return read ? user : std::vector<char>();
}

PSID sidOf(std::vector<char> &user)
{
    return reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;
}

#elif defined(Q_OS_UNIX)

// A real folder (not a link) of this user that nobody else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString privateFolder()
{
    // Without XDG_RUNTIME_DIR Qt would make up a folder in /tmp itself, with
    // a warning on every start; the program's own folder serves as well.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && isPrivateFolder(runtime))
            return runtime;
    }
    // In the shared temporary folder anyone may have made this name first:
    // it is used only when it turns out to be ours and closed.
    const QString own = QDir::tempPath() + QStringLiteral("/ezh-signals-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

#endif

} // namespace

namespace PrivateSocket {

QString serverName(const QString &name)
{
#if defined(Q_OS_WIN)
    std::vector<char> user = tokenUser(GetCurrentProcess());
    DWORD session = 0;
    LPWSTR sid = nullptr;
    if (user.empty() || !ProcessIdToSessionId(GetCurrentProcessId(), &session)
        || !ConvertSidToStringSidW(sidOf(user), &sid))
        return QString();
    const QString pipe =
            name + QLatin1Char('-') + QString::fromWCharArray(sid) + QLatin1Char('-') + QString::number(session);
    LocalFree(sid);
    return pipe;
#elif defined(Q_OS_UNIX)
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
#else
    return QString();
#endif
}

bool peerIsThisUser(const QLocalSocket &socket)
{
    if (socket.socketDescriptor() == -1)
        return false;
#if defined(Q_OS_WIN)
    ULONG serverProcess = 0;
    if (!GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &serverProcess))
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, serverProcess);
    if (!process)
        return false;
    std::vector<char> peer = tokenUser(process);
    CloseHandle(process);
    std::vector<char> own = tokenUser(GetCurrentProcess());
    return !peer.empty() && !own.empty() && EqualSid(sidOf(peer), sidOf(own));
#elif defined(Q_OS_LINUX)
    struct ucred peer;
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(socket.socketDescriptor()), &uid, &gid) != 0)
        return false;
    return uid == ::geteuid();
#else
    return false;
#endif
}

} // namespace PrivateSocket
