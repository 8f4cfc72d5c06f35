#pragma once

#include "DatasetState.h"
#include "Field.h"
#include "FieldDef.h"

#include <QObject>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Database;


// One record as a dataset keeps it: the SQLite rowid and the values of the declared fields,
// followed by any columns the dataset needs for ordering but does not declare.
struct Row
{
    qint64 rowid = 0;
    QVector<QVariant> values;
};

// The records of a table or query, read into memory, with a current record and an editing state.
//
// Position rules, for a dataset that shows the records A, B, C:
//
//     open()              current A, bof() true,  eof() false
//     next(); next()      current C, bof() false, eof() false
//     next()              current C, eof() true   (end of data: Next on the last record)
//     prior()             current B, eof() false
//     prior()             current A, bof() false  (moved onto the first record)
//     prior()             current A, bof() true   (start of data: Prior on the first record)
//     first()             current A, bof() true
//     last()              current C, eof() true
//
// bof() and eof() say whether the last move ran into the start or the end of the records:
//
//     after                        bof()                           eof()
//     open(), first()              true                            no records
//     last()                       no records                      true
//     next()                       no records                      it found no next record
//     prior()                      it found no prior record        no records
//     moveBy(n), n > 0             unchanged if it did not move    it moved fewer than n
//     moveBy(n), n < 0             it moved fewer than -n          unchanged if it did not move
//     setCurrentRow(r)             r is the first row              false
//     a post, delete or re-read    the first row is current        no records
//
// An empty dataset has no current record and is at bof() and eof() at once; fields read empty.
// refresh() stays on the current record; when that record was deleted elsewhere, the record now
// in its place becomes current (the last one, when it was the last).
//
// Editing: edit() copies the current record into an edit buffer (on an empty dataset it inserts),
// insert() starts a new record before the current one, and the AfterInsert handler runs at once,
// before the new record is announced. post() runs BeforePost, then writes the record in one
// transaction; when BeforePost or the write throws, nothing is written and the state stays, so
// that the user can try again or cancel; only a write that the database refuses because it
// cannot be written at all (DbError::isReadOnly) drops the change, which could never be stored.
// cancel() drops the buffer. Any move, refresh, range, filter, index change or keyed search first
// ends a pending edit: a record with a changed field is posted, an unchanged one cancelled. Values
// written by AfterInsert count as changes, so a new record holding only its defaults is posted. An
// AfterInsert that throws takes its new record with it. A BeforePost handler may write fields and
// post through other datasets; moving, re-reading, cancelling or closing the dataset being posted
// throws instead.
//
// Signals tell data-aware controls what to re-read: recordMoved (another record is current),
// dataReread (the set of shown records changed), stateChanged, fieldChanged, posted, cancelled;
// and what to write first: aboutToPost and aboutToEndEdit ask a control that holds typed text
// for its field to write it before the edit ends.
class Dataset : public QObject
{
    Q_OBJECT

public:
    Dataset(Database *database, const QString &name, QObject *parent = nullptr);
    ~Dataset() override;

    Database *database() const { return m_database; }

    // Declaration (before the first open).
    Field *addField(const FieldDef &def);
    QList<Field *> fields() const;
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const;
    Field *findField(const QString &name) const;   // letter case ignored; nullptr when absent
    Field *fieldByName(const QString &name) const; // throws DbError when absent

    void open();
    void close();
    bool isActive() const { return m_state != DatasetState::Inactive; }
    void refresh();

    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // Stored records shown (inside range and filter); a record being inserted is not counted.
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }

    // Rows as a view shows them, a record being inserted included, and the current one of them.
    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_pos; }
    // The SQLite rowid of a shown row (0 for a record being inserted or a query row's number):
    // what tells the same record re-read from another record.
    qint64 rowId(int row) const;
    void setCurrentRow(int row);
    QVariant rowValue(int row, int fieldIndex) const;

    DatasetState state() const { return m_state; }
    bool isEditing() const
    {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }
    bool isModified() const { return m_modified; }
    virtual bool canModify() const { return false; }

    void edit();
    void insert();
    void post();
    void cancel();
    // Deletes the current record (a record being inserted is just cancelled, a record being
    // edited is deleted with its changes dropped); the next record becomes current, or the
    // previous one when the last was deleted.
    void remove();
    // Posts a changed record or cancels an unchanged one; nothing while browsing.
    void checkBrowseMode();

    std::function<void(Dataset &)> afterInsert;
    std::function<void(Dataset &)> beforePost;

    // Used by Field.
    QVariant fieldValue(int index) const;
    QVariant fieldOldValue(int index) const;
    void setFieldValue(int index, const QVariant &value);

Q_SIGNALS:
    void opened();
    void closed();
    void dataReread();
    void recordMoved();
    void stateChanged();
    void fieldChanged(kit::Field *field);
    // Before a post writes anything: controls that hold typed text not yet written put it into
    // their field now, so that a post started by a shortcut key loses nothing.
    void aboutToPost();
    // Before an operation ends a pending edit (a move, refresh, range, filter, index change,
    // keyed search, insert, or the delete of a stored record): as before a post, typed text not
    // yet written goes into its field now, so that the edit is posted with it rather than
    // cancelled without it.
    void aboutToEndEdit();
    void posted(bool inserted);
    void removed();
    void cancelled();

protected:
    // Prepares an open (resolves columns); may throw, leaving the dataset closed.
    virtual void prepareOpen() {}
    virtual std::vector<Row> fetchRows() = 0;
    // Writes a record; for an insert it sets row.rowid and any key the database assigned.
    virtual void writeRecord(Row &row, bool inserting, const std::vector<bool> &changed);
    virtual void deleteRecord(const Row &row);
    // Whether a posted record still belongs to the shown records (range and filter).
    virtual bool rowBelongs(const Row &row) const;
    // Index order of two records.
    virtual bool rowLess(const Row &a, const Row &b) const;
    // Number of values a record keeps (declared fields plus hidden columns).
    virtual int valueCount() const { return fieldCount(); }

    // Drops every declared field (while closed).
    void clearFields();
    void requireActive() const;
    // A handler running inside post() must not move, re-read, cancel or close the dataset.
    void requireNotPosting() const;
    // Reads the records again. keep: stay on the same record if it is still shown.
    void reread(bool keep);
    void setPosition(int pos, bool notify);
    const std::vector<Row> &rows() const { return m_rows; }

private:
    // Re-reads the records of a dataset whose write a rolled-back transaction undid.
    friend class Database;

    void placePostedRow(Row row, bool inserted);
    void dropPendingInsert();

    Database *m_database;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<Row> m_rows;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    DatasetState m_state = DatasetState::Inactive;
    Row m_buffer;
    QVector<QVariant> m_old;
    std::vector<bool> m_changed;
    bool m_modified = false;
    bool m_posting = false;
    // Where the record that a post took out of the shown rows was; -1 when it stayed.
    int m_leftAt = -1;
};

} // namespace kit
