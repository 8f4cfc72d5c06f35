#pragma once

#include "SpellTarget.h"

#include <QPointer>
#include <QTextCursor>

#include <QTextEdit>

namespace kit {

// Corrects an editor's document through text cursors, so that a corrected word keeps its
// character format and each correction is one step of the editor's undo stack.
class TextEditSpellTarget final : public SpellTarget
{
public:
    explicit TextEditSpellTarget(QTextEdit *editor);

    QString text() const override;
    void replace(qsizetype position, qsizetype length, const QString &with) override;
    void showRange(qsizetype position, qsizetype length) override;
    void finish() override;
    // The places that the editor's live spelling was told to ignore.
    bool isIgnored(qsizetype position, qsizetype length) const override;

private:
    QPointer<QTextEdit> m_editor;
    QTextCursor m_original; // where the user was: put back when the check ends
};

} // namespace kit
