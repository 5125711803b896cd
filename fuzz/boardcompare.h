#pragma once

#include "core/board/board.h"

#include <QString>

// Field by field comparison of boards and connectors. Each returns empty
// text when both are equal, else where they first differ.
namespace BoardCompare {

enum class PinTexts {
    All,          // every text of every pin
    AsStoredInSt, // a fixed pin keeps only its signal (its label) in a .st file
};

QString pins(const Pin &a, const Pin &b, PinTexts texts = PinTexts::All);
QString connectors(const Connector &a, const Connector &b, PinTexts texts = PinTexts::All);
QString boards(const Board &a, const Board &b);

} // namespace BoardCompare
