#pragma once

#include "RichEdit.h"

namespace kit {

class DataSource;
class Field;
class FieldLink;

// A RichEdit bound to a memo field that holds RTF. It shows the field of the current record
// again whenever the data source says the record changed. The user's first change puts a
// browsing dataset into edit (automatic edit; on an empty dataset that inserts); a change that
// the dataset cannot take (automatic edit off, dataset closed) is taken back.
//
// The edited text goes into the field with every change, not only when the editor loses focus:
// a screen may post from a keyboard shortcut that leaves the focus here, and the dataset has
// no hook to ask its controls for pending values first. It is never posted from here.
// The editor window's OK after a change writes its text into the field and leaves the dataset
// in edit (entering edit even when automatic edit is off); any other close changes nothing.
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

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void acceptEditedDocument(const QTextDocument &edited) override;

private:
    void showField();
    void userChanged();
    bool enterEdit(bool force);
    void writeField();

    FieldLink *m_link;
    bool m_loading = false;  // showing the field: not a user change
    bool m_entering = false; // our own edit() call: its signals must not reload the text
    bool m_writing = false;  // our own field write: its signal must not reload the text
    bool m_dirty = false;
};

} // namespace kit
