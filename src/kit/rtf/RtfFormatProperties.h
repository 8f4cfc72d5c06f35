#pragma once

#include <QTextFormat>

namespace kit {

// Properties the QTextDocument bridge keeps in Qt's formats for what Qt itself has no property
// for, so that a text read into an editor and written again keeps it.
enum RtfFormatProperty : int {
    // QTextListFormat: the labels of a list level (RtfListLevel), where not the defaults
    RtfListStart = QTextFormat::UserProperty + 0x5201,
    RtfListText,
    RtfListFont,
    // QTextTableFormat: the left edge of the first cell (RtfTable::left)
    RtfTableLeft,
    // QTextBlockFormat of a list item: where RTF puts its label, from the text (its negative
    // first-line indent); Qt puts the label in front of the text by itself
    RtfListLabelIndent,
    // the root frame's QTextFrameFormat: the page set-up (RtfPageSetup), in twips
    RtfPageWidth,
    RtfPageHeight,
    RtfPageMarginLeft,
    RtfPageMarginRight,
    RtfPageMarginTop,
    RtfPageMarginBottom,
    RtfPageLandscape,
    // QTextBlockFormat of a paragraph with a hanging first line: the tab stop (its position)
    // added at the left indent, where RTF stops a tab by itself; not written back
    RtfHangingTab,
    // QTextBlockFormat of a list item whose label does not hang: the text indent (twips) that
    // takes the first line's text past the label, as RTF's tab after the label does
    RtfListTextOffset,
};

} // namespace kit
