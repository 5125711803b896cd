#pragma once

#include <QIcon>

// Pictures of the three project kinds, painted at start-up: a controller
// rack, a CAN bus with its nodes, and both.
namespace ProjectKindIcons {

QIcon icon(int kind);

} // namespace ProjectKindIcons
