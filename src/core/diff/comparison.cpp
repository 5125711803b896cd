/*
 * Looks through the changes for one of kind Unreadable; an empty list gives false.
 */
#include "core/diff/comparison.h"

#include <algorithm>

bool Comparison::hasUnreadable() const
{
    return std::any_of(changes.cbegin(), changes.cend(),
                       [](const Change &change) { return change.kind == Change::Kind::Unreadable; });
}
