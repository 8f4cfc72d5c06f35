#include "Dataset.h"

#include "Database.h"
#include "DbError.h"
#include "Field.h"

#include <algorithm>
#include <utility>

namespace kit {

Dataset::Dataset(Database *database, const QString &name, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

Field *Dataset::addField(const FieldDef &def)
{
    if (isActive())
        throw DbError(QStringLiteral("%1: fields cannot be declared while it is open")
                          .arg(objectName()));
    if (findField(def.name))
        throw DbError(QStringLiteral("%1: field '%2' is declared twice").arg(objectName(), def.name));
    m_fields.push_back(std::make_unique<Field>(this, int(m_fields.size()), def));
    return m_fields.back().get();
}

void Dataset::clearFields()
{
    if (isActive())
        throw DbError(QStringLiteral("%1: fields cannot be dropped while it is open")
                          .arg(objectName()));
    m_fields.clear();
}

QList<Field *> Dataset::fields() const
{
    QList<Field *> out;
    out.reserve(int(m_fields.size()));
    for (const auto &f : m_fields)
        out << f.get();
    return out;
}

Field *Dataset::field(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        return nullptr;
    return m_fields[size_t(index)].get();
}

Field *Dataset::findField(const QString &name) const
{
    for (const auto &f : m_fields) {
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field *Dataset::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return f;
    throw DbError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

void Dataset::requireNotPosting() const
{
    if (m_posting)
        throw DbError(QStringLiteral("%1: The record being posted cannot be left before its post "
                                     "ends")
                          .arg(objectName()));
}

void Dataset::requireActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                          .arg(objectName()));
}

void Dataset::open()
{
    if (isActive())
        return;
    prepareOpen();
    m_rows = fetchRows();
    m_state = DatasetState::Browse;
    m_modified = false;
    m_pos = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    Q_EMIT opened();
    Q_EMIT stateChanged();
    Q_EMIT dataReread();
    Q_EMIT recordMoved();
}

void Dataset::close()
{
    if (!isActive())
        return;
    requireNotPosting();
    m_rows.clear();
    m_buffer = Row();
    m_old.clear();
    m_changed.clear();
    m_modified = false;
    m_pos = -1;
    m_bof = m_eof = true;
    m_state = DatasetState::Inactive;
    Q_EMIT closed();
    Q_EMIT stateChanged();
    Q_EMIT dataReread();
    Q_EMIT recordMoved();
}

void Dataset::reread(bool keep)
{
    const qint64 rowid = (keep && m_pos >= 0) ? m_rows[size_t(m_pos)].rowid : 0;
    const int oldPos = m_pos;
    m_rows = fetchRows();
    int pos = m_rows.empty() ? -1 : 0;
    if (keep && oldPos >= 0 && !m_rows.empty()) {
        const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                     [rowid](const Row &r) { return r.rowid == rowid; });
        pos = it != m_rows.end() ? int(it - m_rows.begin())
                                 : std::min(oldPos, int(m_rows.size()) - 1);
    }
    m_pos = pos;
    m_bof = !keep || m_pos <= 0;
    m_eof = m_rows.empty();
    Q_EMIT dataReread();
    Q_EMIT recordMoved();
}

void Dataset::refresh()
{
    requireActive();
    checkBrowseMode();
    reread(true);
}

// Callers set bof and eof first: whoever hears of the move sees the flags of the new place.
void Dataset::setPosition(int pos, bool notify)
{
    const bool moved = pos != m_pos;
    m_pos = pos;
    if (moved && notify)
        Q_EMIT recordMoved();
}

void Dataset::first()
{
    requireActive();
    checkBrowseMode();
    m_bof = true;
    m_eof = m_rows.empty();
    setPosition(m_rows.empty() ? -1 : 0, true);
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    m_eof = true;
    m_bof = m_rows.empty();
    setPosition(int(m_rows.size()) - 1, true);
}

void Dataset::next()
{
    requireActive();
    m_leftAt = -1;
    checkBrowseMode();
    if (m_leftAt >= 0) {
        // The posted record left the range or filter: the record after it is already current.
        m_eof = m_leftAt >= int(m_rows.size());
        m_bof = m_rows.empty();
        m_leftAt = -1;
        return;
    }
    m_bof = m_rows.empty();
    if (m_pos + 1 < int(m_rows.size())) {
        m_eof = false;
        setPosition(m_pos + 1, true);
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    requireActive();
    m_leftAt = -1;
    checkBrowseMode();
    if (std::exchange(m_leftAt, -1) >= int(m_rows.size())) {
        // The posted record, the last one, left: the record before it is already current.
        m_bof = m_rows.empty();
        m_eof = m_rows.empty();
        return;
    }
    m_eof = m_rows.empty();
    if (m_pos > 0) {
        m_bof = false;
        setPosition(m_pos - 1, true);
    } else {
        m_bof = true;
    }
}

int Dataset::moveBy(int distance)
{
    requireActive();
    m_leftAt = -1;
    checkBrowseMode();
    const int leftAt = std::exchange(m_leftAt, -1);
    if (m_rows.empty())
        return 0;
    if (distance > 0 && leftAt >= 0) {
        // The posted record left: the record after it, now current, is the first step.
        if (leftAt >= int(m_rows.size())) {
            m_eof = true;
            return 0;
        }
        if (distance == 1) {
            m_eof = false;
            return 1;
        }
        return 1 + moveBy(distance - 1);
    }
    if (distance < 0 && leftAt >= int(m_rows.size())) {
        // The posted record, the last one, left: the record before it is the first step.
        m_bof = false;
        m_eof = false;
        return distance == -1 ? -1 : -1 + moveBy(distance + 1);
    }
    const int target = std::clamp(m_pos + distance, 0, int(m_rows.size()) - 1);
    const int moved = target - m_pos;
    if (distance > 0)
        m_eof = moved < distance;
    else if (distance < 0)
        m_bof = moved > distance;
    if (moved != 0) {
        if (distance > 0)
            m_bof = false;
        else
            m_eof = false;
    }
    setPosition(target, true);
    return moved;
}

void Dataset::setCurrentRow(int row)
{
    requireActive();
    if (row == m_pos)
        return;
    // Ending a pending record may drop or re-place it, which shifts the rows: the pick is the
    // record, not its place.
    const bool picked = isEditing() && row >= 0 && row < int(m_rows.size());
    const qint64 pickedId = picked ? m_rows[size_t(row)].rowid : 0;
    checkBrowseMode();
    if (m_rows.empty())
        return;
    if (picked) {
        const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                     [pickedId](const Row &r) { return r.rowid == pickedId; });
        if (it != m_rows.end())
            row = int(it - m_rows.begin());
    }
    row = std::clamp(row, 0, int(m_rows.size()) - 1);
    m_bof = row == 0;
    m_eof = false;
    setPosition(row, true);
}

int Dataset::recordCount() const
{
    const int n = int(m_rows.size());
    return m_state == DatasetState::Insert ? n - 1 : n;
}

qint64 Dataset::rowId(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return 0;
    return m_rows[size_t(row)].rowid;
}

QVariant Dataset::rowValue(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_rows.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    if (row == m_pos && isEditing())
        return m_buffer.values.value(fieldIndex);
    return m_rows[size_t(row)].values.value(fieldIndex);
}

QVariant Dataset::fieldValue(int index) const
{
    if (isEditing())
        return m_buffer.values.value(index);
    if (m_pos < 0 || m_pos >= int(m_rows.size()))
        return QVariant();
    return m_rows[size_t(m_pos)].values.value(index);
}

QVariant Dataset::fieldOldValue(int index) const
{
    if (m_state != DatasetState::Edit)
        return QVariant();
    return m_old.value(index);
}

void Dataset::setFieldValue(int index, const QVariant &value)
{
    if (!isEditing()) {
        if (!isActive())
            requireActive();
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    }
    if (index < 0 || index >= fieldCount())
        return;
    m_buffer.values[index] = value;
    m_changed[size_t(index)] = true;
    m_modified = true;
    Q_EMIT fieldChanged(field(index));
}

void Dataset::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (!canModify())
        throw DbError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    if (m_pos < 0 || m_rows.empty()) {
        insert();
        return;
    }
    m_buffer = m_rows[size_t(m_pos)];
    m_old = m_buffer.values;
    m_changed.assign(size_t(valueCount()), false);
    m_modified = false;
    m_state = DatasetState::Edit;
    Q_EMIT stateChanged();
}

void Dataset::insert()
{
    requireActive();
    if (!canModify())
        throw DbError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    checkBrowseMode();
    m_buffer = Row();
    m_buffer.values.resize(valueCount());
    m_old.clear();
    m_changed.assign(size_t(valueCount()), false);
    m_modified = false;
    const int at = m_pos < 0 ? 0 : m_pos;
    m_rows.insert(m_rows.begin() + at, m_buffer);
    m_pos = at;
    m_bof = m_eof = false;
    m_state = DatasetState::Insert;
    if (afterInsert) {
        try {
            afterInsert(*this);
        } catch (...) {
            // A record holding half of its defaults would be posted by the next move.
            cancel();
            throw;
        }
    }
    // Announced once the new record holds its defaults: a control that shows the record, or a
    // handler run by the announcement, sees it as it will stay.
    Q_EMIT dataReread();
    Q_EMIT recordMoved();
    Q_EMIT stateChanged();
}

void Dataset::post()
{
    requireActive();
    if (!isEditing() || m_posting)
        return;
    const bool inserting = m_state == DatasetState::Insert;
    // A BeforePost handler that ends this very edit must not post it twice.
    m_posting = true;
    try {
        Q_EMIT aboutToPost();
    } catch (...) {
        m_posting = false;
        throw;
    }
    if (!isEditing()) {
        m_posting = false;
        return;
    }
    Row row = m_buffer;
    try {
        Database::Transaction transaction(*m_database);
        if (beforePost)
            beforePost(*this);
        row = m_buffer;
        writeRecord(row, inserting, m_changed);
        transaction.commit();
    } catch (const DbError &error) {
        m_posting = false;
        // A database that cannot be written at all will refuse this record at every later
        // try, and every move, close and screen would post it again and be refused again:
        // the change is dropped with the one refusal that reports it.
        if (error.isReadOnly() && isEditing())
            cancel();
        throw;
    } catch (...) {
        m_posting = false;
        throw;
    }
    m_posting = false;
    placePostedRow(row, inserting);
    m_database->noteNestedWrite(this);
}

void Dataset::placePostedRow(Row row, bool inserted)
{
    const int oldPos = m_pos;
    const int count = int(m_rows.size());
    const bool belongs = rowBelongs(row);
    const bool inPlace = belongs && (oldPos == 0 || rowLess(m_rows[size_t(oldPos - 1)], row))
                         && (oldPos + 1 == count || rowLess(row, m_rows[size_t(oldPos + 1)]));
    if (!inPlace)
        m_rows.erase(m_rows.begin() + oldPos);
    int pos;
    if (inPlace) {
        // Still in its place (an edit that kept its keys): shifting the other rows out and
        // back would make a walk that posts every record quadratic.
        m_rows[size_t(oldPos)] = std::move(row);
        pos = oldPos;
    } else if (belongs) {
        const auto it = std::upper_bound(m_rows.begin(), m_rows.end(), row,
                                         [this](const Row &a, const Row &b) {
                                             return rowLess(a, b);
                                         });
        pos = int(it - m_rows.begin());
        m_rows.insert(it, std::move(row));
    } else {
        // The record left the range or filter: the next one becomes current.
        pos = m_rows.empty() ? -1 : std::min(oldPos, int(m_rows.size()) - 1);
        m_leftAt = oldPos;
    }
    m_buffer = Row();
    m_old.clear();
    m_changed.clear();
    m_modified = false;
    m_state = DatasetState::Browse;
    m_pos = pos;
    m_eof = m_rows.empty();
    m_bof = m_rows.empty() || m_pos == 0;
    Q_EMIT stateChanged();
    Q_EMIT posted(inserted);
    Q_EMIT dataReread();
    if (inserted || pos != oldPos)
        Q_EMIT recordMoved();
}

void Dataset::dropPendingInsert()
{
    m_rows.erase(m_rows.begin() + m_pos);
    if (m_rows.empty())
        m_pos = -1;
    else if (m_pos >= int(m_rows.size()))
        m_pos = int(m_rows.size()) - 1;
}

void Dataset::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    requireNotPosting();
    const bool inserting = m_state == DatasetState::Insert;
    if (inserting)
        dropPendingInsert();
    m_buffer = Row();
    m_old.clear();
    m_changed.clear();
    m_modified = false;
    m_state = DatasetState::Browse;
    m_eof = m_rows.empty();
    m_bof = m_rows.empty();
    Q_EMIT stateChanged();
    Q_EMIT cancelled();
    if (inserting) {
        Q_EMIT dataReread();
        Q_EMIT recordMoved();
    }
}

void Dataset::remove()
{
    requireActive();
    // A new record goes as it came, with whatever its controls hold: none is asked to write
    // first, so that a text one of them refuses cannot keep the record. The cancel closes them.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (isEditing()) {
        requireNotPosting();
        Q_EMIT aboutToEndEdit();
    }
    if (m_state == DatasetState::Edit)
        cancel();
    if (m_pos < 0 || m_rows.empty())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on an empty dataset")
                          .arg(objectName()));
    {
        Database::Transaction transaction(*m_database);
        deleteRecord(m_rows[size_t(m_pos)]);
        transaction.commit();
    }
    m_database->noteNestedWrite(this);
    m_rows.erase(m_rows.begin() + m_pos);
    if (m_pos >= int(m_rows.size()))
        m_pos = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    m_bof = m_rows.empty() || m_pos == 0;
    Q_EMIT removed();
    Q_EMIT dataReread();
    Q_EMIT recordMoved();
}

void Dataset::deleteRecord(const Row &)
{
    throw DbError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    requireNotPosting();
    Q_EMIT aboutToEndEdit();
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::writeRecord(Row &, bool, const std::vector<bool> &)
{
    throw DbError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
}

bool Dataset::rowBelongs(const Row &) const
{
    return true;
}

bool Dataset::rowLess(const Row &a, const Row &b) const
{
    return a.rowid < b.rowid;
}

} // namespace kit
