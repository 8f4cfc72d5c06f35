#pragma once

#include "kit/richedit/RichEdit.h"

#include <QAction>

// Triggers an editor's menu command and gives the dialog it opened.
template<typename T>
T *openedDialog(kit::RichEdit *edit, kit::RichEdit::MenuAction action)
{
    edit->menuAction(action)->trigger();
    // A dialog closed before lingers until its deferred delete: take the one that is open.
    const QList<T *> dialogs = edit->findChildren<T *>();
    for (T *dialog : dialogs) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}
