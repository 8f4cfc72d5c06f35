#include "SOPHelpFile.h"

#include <data/SOPData.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/widgets/ScreenGeometry.h>

SOPHelpFile::SOPHelpFile(QWidget *parent)
    : kit::DbRichEdit(parent)
{
    setObjectName(QStringLiteral("fldHelp"));
    setEditorWindowCaption(QStringLiteral("SOP Help File"));
    setEditorWindowSize(kit::clientSizeOf(QSize(800, 400)));
    // An example may show what it describes: the window takes pictures into the text.
    setEditorWindowInsertsPictures(true);
    // A rich text is sized in points, the size it is stored and printed in.
    setFont(QFont(QStringLiteral("Arial"), 12));
    setDataSource(Data->dsrHelpFile);
    setDataField(QStringLiteral("HelpTopic"));
    // The window checks spelling on request; live spelling is the result editor's alone.
    setLiveSpellingEnabled(false);
    setSpellChecker(Data->AddictSpell31());
    hide();
}

kit::RichEditWindow *SOPHelpFile::showWindow()
{
    kit::RichEditWindow *window = openEditorWindow();
    window->setObjectName(QStringLiteral("SOPHelpFileWindow"));
    return window;
}
