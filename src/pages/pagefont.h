#pragma once

#include <QFont>

// The font of everything put on paper: Times New Roman, as the .docx asks
// for. Where it is missing (Linux) Liberation Serif takes its place: it has
// the same metrics, so lines and pages break at the same places. Where the
// platform lists neither (the offscreen platform on Windows), the font is
// registered from its file: the system's times.ttf or the Liberation Serif
// beside the program (fonts/).
namespace PageFont {

QFont serif(double pointSize);

} // namespace PageFont
