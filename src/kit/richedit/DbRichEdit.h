#pragma once

#include "RichEdit.h"

class QLabel;

namespace kit {

class DataSource;
class Field;
class FieldLink;

// A RichEdit bound to a memo field that holds RTF. It shows the field of the current record
// again whenever the data source says the record changed. The user's first change puts a
// browsing dataset into edit (automatic edit; on an empty dataset that inserts); a change that
// the dataset cannot take (automatic edit off, dataset closed) is taken back.
//
// The typed text goes into the field when the editor loses the focus and when the dataset is
// about to post (its updateRecord signal), not with every keystroke: writing a large text as RTF
// costs far more than typing into it. So that a move of the dataset posts rather than cancels
// the edit, the first change marks the field as changed at once. It is never posted from here.
// The editor window's OK after a change writes its text into the field and leaves the dataset
// in edit (entering edit even when automatic edit is off); any other close changes nothing.
//
// A stored text that the RTF reader could not read whole is shown as far as it could be read,
// read-only under a notice, and nothing of it is ever written back: the stored text stays.
class DbRichEdit : public RichEdit
{
    Q_OBJECT

public:
    explicit DbRichEdit(QWidget *parent = nullptr);
    ~DbRichEdit() override;

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);

    // The bound field of the current record, or nullptr (no source, dataset closed, no such
    // field).
    Field *field() const;

    // Writes the text typed since the last write into the field; false when that failed.
    bool updateRecord();

    // Whether the shown field could not be read whole; the editor is then read-only.
    bool isDamaged() const { return m_damaged; }
    QLabel *damagedNotice() const { return m_notice; }

protected:
    void changeEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void acceptEditedDocument(const QTextDocument &edited) override;

private:
    void showField();
    void userChanged();
    bool enterEdit(bool force);
    void setDamaged(bool damaged);
    void placeNotice();

    FieldLink *m_link;
    QLabel *m_notice;
    QByteArray m_shown;      // the field's value that the document stands for
    bool m_loading = false;  // showing the field: not a user change
    bool m_entering = false; // our own edit() call: its signals must not reload the text
    bool m_writing = false;  // our own field write: its signal must not reload the text
    bool m_dirty = false;    // typed text not yet in the field
    bool m_damaged = false;
    bool m_ownReadOnly = false; // what the screen asked for, apart from a damaged text
    bool m_forcingReadOnly = false;
};

} // namespace kit
