#include "DatasetTableModel.h"

#include "kit/db/Dataset.h" // DataSource.h needs the complete class
#include "kit/db/DataSource.h"
#include "kit/db/Field.h"
#include "kit/services/ErrorGuard.h"

#include <QDate>

namespace kit {

DatasetTableModel::DatasetTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

Dataset *DatasetTableModel::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

void DatasetTableModel::setDataSource(DataSource *source)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::datasetChanged, this, [this] {
            for (const auto &c : std::as_const(m_connections))
                disconnect(c);
            setDataSource(m_source);
        });
        if (Dataset *ds = source->dataset()) {
            m_connections << connect(ds, &Dataset::dataReread, this,
                                     &DatasetTableModel::rowsReread)
                          << connect(ds, &Dataset::opened, this,
                                     &DatasetTableModel::resetNow)
                          << connect(ds, &Dataset::fieldChanged, this,
                                     &DatasetTableModel::currentRowRepaint)
                          << connect(ds, &Dataset::stateChanged, this,
                                     &DatasetTableModel::currentRowRepaint)
                          << connect(ds, &Dataset::recordMoved, this,
                                     &DatasetTableModel::currentRowRepaint);
        }
    }
    resetNow();
}

void DatasetTableModel::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    resetNow();
}

void DatasetTableModel::rebuildColumns()
{
    m_effective.clear();
    m_fieldIndex.clear();
    const Dataset *ds = dataset();
    if (!ds)
        return;
    if (m_columns.isEmpty()) {
        for (const Field *f : ds->fields()) {
            if (f->isVisible()) {
                GridColumn c;
                c.fieldName = f->fieldName();
                m_effective << c;
            }
        }
    } else {
        m_effective = m_columns;
    }
    for (const GridColumn &c : std::as_const(m_effective)) {
        const Field *f = ds->findField(c.fieldName);
        m_fieldIndex << (f ? f->index() : -1);
    }
}

void DatasetTableModel::holdResets(bool hold)
{
    m_held = hold;
    if (!hold && m_resetPending)
        resetNow();
}

void DatasetTableModel::resetNow()
{
    m_resetPending = false;
    beginResetModel();
    rebuildColumns();
    const Dataset *ds = dataset();
    m_rows = ds && ds->isActive() ? ds->rowCount() : 0;
    m_indicatorRow = ds ? ds->currentRow() : -1;
    endResetModel();
}

void DatasetTableModel::rowsReread()
{
    const Dataset *ds = dataset();
    const int rows = ds && ds->isActive() ? ds->rowCount() : 0;
    if (rows == m_rows && !m_resetPending) {
        // Same number of rows (a post, a re-read of the same records): repaint, keep the view.
        if (rows > 0)
            Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        currentRowRepaint();
        return;
    }
    if (m_held) {
        m_resetPending = true;
        return;
    }
    resetNow();
}

void DatasetTableModel::currentRowRepaint()
{
    const Dataset *ds = dataset();
    if (!ds || m_resetPending)
        return;
    const int row = ds->currentRow();
    const int old = m_indicatorRow;
    m_indicatorRow = row;
    if (old >= 0 && old < m_rows && old != row)
        Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < m_rows) {
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
        if (columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

Field *DatasetTableModel::fieldAt(int column) const
{
    const Dataset *ds = dataset();
    if (!ds || column < 0 || column >= m_fieldIndex.size())
        return nullptr;
    return ds->field(m_fieldIndex[column]);
}

int DatasetTableModel::columnOfField(const QString &fieldName) const
{
    for (int i = 0; i < m_effective.size(); ++i) {
        if (m_effective[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool DatasetTableModel::isCheckColumn(int column) const
{
    if (column < 0 || column >= m_effective.size())
        return false;
    switch (m_effective[column].style) {
    case GridColumn::Style::CheckBox:
        return true;
    case GridColumn::Style::Text:
        return false;
    case GridColumn::Style::Auto:
        break;
    }
    const Field *f = fieldAt(column);
    return f && f->kind() == FieldKind::Boolean;
}

int DatasetTableModel::widthInCharacters(int column) const
{
    if (column < 0 || column >= m_effective.size())
        return 0;
    if (m_effective[column].width > 0)
        return m_effective[column].width;
    const Field *f = fieldAt(column);
    return f ? f->displayWidth() : 10;
}

QString DatasetTableModel::displayText(const Field *field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (field ? field->kind() : FieldKind::Variant) {
    case FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date:
        return value.toDate().toString(QStringLiteral("M/d/yyyy"));
    case FieldKind::Memo:
        return QStringLiteral("(MEMO)");
    case FieldKind::Blob:
    case FieldKind::Graphic:
        return QStringLiteral("(BLOB)");
    default:
        break;
    }
    return value.toString();
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_effective.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    const Dataset *ds = dataset();
    if (!ds || !index.isValid() || index.row() >= ds->rowCount())
        return QVariant();
    const int column = index.column();
    const Field *f = fieldAt(column);
    if (!f)
        return QVariant();
    const QVariant value = ds->rowValue(index.row(), f->index());
    switch (role) {
    case Qt::DisplayRole:
        return isCheckColumn(column) ? QVariant() : QVariant(displayText(f, value));
    case Qt::EditRole:
        // A number is edited as text, in an editor that takes the characters of a number.
        if (value.isNull() || f->kind() == FieldKind::Integer || f->kind() == FieldKind::AutoInc
            || f->kind() == FieldKind::Float)
            return value.isNull() ? QString() : value.toString();
        return value;
    case Qt::CheckStateRole:
        if (!isCheckColumn(column))
            return QVariant();
        return value.toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (f->kind() == FieldKind::Integer || f->kind() == FieldKind::AutoInc
            || f->kind() == FieldKind::Float)
            return int(Qt::AlignRight | Qt::AlignTop);
        return int(Qt::AlignLeft | Qt::AlignTop);
    default:
        return QVariant();
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_effective.size())
            return QVariant();
        if (!m_effective[section].title.isEmpty())
            return m_effective[section].title;
        const Field *f = fieldAt(section);
        return f ? f->displayLabel() : m_effective[section].fieldName;
    }
    const Dataset *ds = dataset();
    if (!ds || section != ds->currentRow())
        return QString();
    switch (ds->state()) {
    case DatasetState::Insert:
        return QStringLiteral("*");
    case DatasetState::Edit:
        return QStringLiteral("\u270E");
    default:
        return QStringLiteral("\u25B6");
    }
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Dataset *ds = dataset();
    if (!index.isValid() || !m_editable || !ds || !ds->canModify() || !fieldAt(index.column()))
        return f;
    if (isCheckColumn(index.column()))
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool DatasetTableModel::beginRowEdit(int row)
{
    Dataset *ds = dataset();
    if (!ds || !m_source || !m_editable || !ds->canModify())
        return false;
    bool editing = false;
    guarded([&] {
        if (row != ds->currentRow())
            ds->setCurrentRow(row);
        editing = m_source->edit();
    });
    return editing;
}

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Dataset *ds = dataset();
    Field *f = fieldAt(index.column());
    if (!ds || !f || !m_source || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    return guarded([&] {
        if (index.row() != ds->currentRow())
            ds->setCurrentRow(index.row());
        if (!m_source->edit())
            return;
        // A cell opened and closed again without typing changes nothing, so the record stays
        // unchanged and leaving it cancels the edit instead of posting it.
        if (role == Qt::EditRole && value == data(this->index(ds->currentRow(), index.column()),
                                                  Qt::EditRole))
            return;
        if (role == Qt::CheckStateRole)
            f->setAsBoolean(value.toInt() == Qt::Checked);
        else if (value.typeId() == QMetaType::QString)
            f->setAsString(value.toString());
        else
            f->setValue(value);
    });
}

} // namespace kit
