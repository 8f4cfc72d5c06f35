#pragma once

#include "FieldLink.h"

#include <QLineEdit>

namespace kit {

class DataSource;
class Field;

// A line edit bound to a field of a data source.
//
// It shows the current record's value and limits input to the field's size. The first change
// the user makes (a typed character, Backspace, Delete, cut, paste, a drop) calls Edit on the
// dataset through the data source, which on a dataset without records inserts one. The text is
// written to the field when the edit loses the focus (or updateRecord() is called); a text the
// field refuses is reported and the edit takes the focus back. A refusal is reported once for a
// text: again only when the user leaves the edit once more (Tab, a click elsewhere). A post or a
// move of the dataset writes what is typed first; while the field refuses it, that post or move
// fails (kit::Aborted, the reason having been shown) and the edit takes the focus back, so that a
// screen that posts as it closes stays open with the text to correct. Esc shows the stored value
// again. A read-only edit, or one over a dataset that cannot be modified, changes nothing.
class DbLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DbLineEdit(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    FieldLink *link() const { return m_link; }
    Field *field() const { return m_link->field(); }

    // Writes a changed text to the field now; returns false when the field refused it (reported
    // unless this text's refusal was reported before).
    bool updateRecord();
    // Shows the stored value again, dropping what was typed.
    void reset();

Q_SIGNALS:
    // A key was refused (and the bell rung).
    void keyRefused();

protected:
    // The text that shows a field's value, while the edit has the focus or not.
    virtual QString textOf(const Field &field, bool focused) const;
    // Writes a text into the field; throws when the text is no value for it.
    virtual void writeText(Field &field, const QString &text);
    // Whether a typed character may go in at the cursor.
    virtual bool acceptsCharacter(QChar c) const;

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    void refuseKey();
    bool canChange() const;
    // Automatic edit; returns whether the dataset is now editing.
    bool beginChange();

private:
    enum class Report { Once, Again };

    void showValue();
    void onTextEdited(const QString &text);
    bool write(Report report);
    // The dataset asks for the text before it posts or ends its edit.
    void writeForDataset();
    void takeFocusBack();
    bool refusalShown() const;

    FieldLink *m_link;
    bool m_loading = false;
    // The text whose refusal was last reported.
    QString m_refused;
    bool m_refusalShown = false;
};

} // namespace kit
