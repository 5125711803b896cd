#pragma once

#include <QStringView>

// A connector's direction line, in the board library and in a signal table
// file alike: "input" or "output" (anything else reads as output), then
// optionally a blank and a second word. "Paint" makes a Paint connector; in
// the library any second word also announces a line of pin labels.
struct DirectionLine
{
    bool isInput = false;
    bool isPaint = false;
    bool hasSecondWord = false;

    static DirectionLine parse(QStringView line);
};
