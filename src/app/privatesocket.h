#pragma once

#include <QString>

class QLocalSocket;

// The local socket of one user: it lives where only that user reaches it,
// and its other end is asked who runs it before anything goes through.
namespace PrivateSocket {

// The full server name of the socket `name` of this user: on Linux a path
// in the user's runtime folder (or in a folder of the program's own that
// only this user may enter), on Windows a pipe name that holds the user's
// security identifier and the session. Empty when there is no such place.
QString serverName(const QString &name);

// True when the program at the other end of the connected socket runs as
// this user.
bool peerIsThisUser(const QLocalSocket &socket);

} // namespace PrivateSocket
