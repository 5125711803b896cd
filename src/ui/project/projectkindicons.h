#pragma once

#include <QIcon>

// Pictures of the three project kinds (a Project::Kind): a controller rack,
// a CAN bus with its nodes, and both; any other kind gets the last.
namespace ProjectKindIcons {

QIcon icon(int kind);

} // namespace ProjectKindIcons
