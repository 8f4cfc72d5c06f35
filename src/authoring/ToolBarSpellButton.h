#pragma once

#include <QToolButton>

namespace kit {
class RichEditWindow;
}

// A spell-check button that stays hidden on its screen and stands in the tool bar of an editor
// window while that window is open, right of its Undo and Redo buttons and as high as they are.
// The tool bar shows the button's own action, so a click there is a click of this button; the
// window never owns anything of it, and when the window goes the action goes with it from the
// tool bar.
//
// Its glyph has two states: coloured while it can be pressed, grey while the window's text is
// read-only.
class ToolBarSpellButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ToolBarSpellButton(QWidget *parent);

    void standIn(kit::RichEditWindow *window);

    static QIcon glyph();
};
