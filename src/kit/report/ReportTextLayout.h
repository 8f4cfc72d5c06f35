#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QTextLayout;

namespace kit {

// Lays out a plain text for reportLayoutDevice(): line breaks in the text ("\n", "\r\n")
// start new lines; wrap breaks lines at word boundaries only, within width. The lines start at
// (0, 0) and follow each other. The text keeps its alignment within width.
std::shared_ptr<QTextLayout> layoutReportText(const QString &text, const QFont &font,
                                              double width, bool wrap,
                                              Qt::Alignment alignment);

// The width of the widest line of a text that is not wrapped.
double reportTextWidth(const QString &text, const QFont &font);

// The font as reports lay it out: no hinting, no ligatures.
QFont reportFont(const QFont &font);

} // namespace kit
