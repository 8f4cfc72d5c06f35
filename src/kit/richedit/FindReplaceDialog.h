#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace kit {

// Non-modal find and replace over the editor that owns it. The search wraps round once.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindReplaceDialog(QTextEdit *editor);

    void setReplaceMode(bool replace);
    bool isReplaceMode() const { return m_replaceMode; }

    void setFindText(const QString &text);
    void setReplaceText(const QString &text);
    void setMatchCase(bool on);
    void setWholeWords(bool on);

    bool findNext();
    bool replaceCurrent();
    int replaceAll();

private:
    QTextDocument::FindFlags flags() const;
    bool selectionMatches() const;

    QTextEdit *m_editor;
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWords;
    QLabel *m_replaceLabel;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    QLabel *m_status;
    bool m_replaceMode = false;
};

} // namespace kit
