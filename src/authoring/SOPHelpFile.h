#pragma once

#include <kit/richedit/DbRichEdit.h>

namespace kit {
class RichEditWindow;
}

// The step's help text (fldHelp of the SOP Designer), bound to HelpTopic of the current help
// row. It is never shown on the screen itself: the user reads it, and may rewrite it, in its
// editor window "SOP Help File", which also takes pictures into the text. Saving that window
// writes the text into the row and leaves the help table in edit; the screen decides when it is
// stored.
class SOPHelpFile : public kit::DbRichEdit
{
    Q_OBJECT

public:
    explicit SOPHelpFile(QWidget *parent);

    // Opens "SOP Help File" on the current help row; it is modal to the screen and returns at
    // once, acting when the user closes it.
    kit::RichEditWindow *showWindow();
};
