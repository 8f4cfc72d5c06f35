#pragma once

#include "OpenedDialog.h"
#include "kit/richedit/RichEdit.h"
#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedMessages.h"
#include "kit/spell/SpellChecker.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(kit::RichEdit::MenuAction)

// What the rich editor's tests share: an editor holding two short paragraphs, a spell checker
// with a dictionary of its own in a temporary folder, and scripted messages. A test class
// derives from it and calls setUpEditor() in init() and tearDownEditor() in cleanup().
class RichEditTest : public QObject
{
protected:
    using MA = kit::RichEdit::MenuAction;

    void setUpEditor();
    void tearDownEditor();
    void select(const QString &word);
    template<typename T>
    T *openedDialog(MA action)
    {
        return ::openedDialog<T>(m_edit.get(), action);
    }

    std::optional<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<kit::SpellChecker> m_checker;
    std::unique_ptr<kit::RichEdit> m_edit;
};
