/*
 * Splits the line at a blank and compares the parts exactly, case included, so "Input" reads as
 * output and "paint" makes no Paint connector.
 */
#include "core/board/directionline.h"

#include "core/text/fields.h"

DirectionLine DirectionLine::parse(QStringView line)
{
    DirectionLine direction;
    QStringView word, rest;
    direction.hasSecondWord = Fields::splitAt(line, QLatin1Char(' '), &word, &rest);
    direction.isInput = (direction.hasSecondWord ? word : line) == QLatin1String("input");
    direction.isPaint = direction.hasSecondWord && rest == QLatin1String("Paint");
    return direction;
}
