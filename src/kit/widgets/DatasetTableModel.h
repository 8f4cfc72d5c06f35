#pragma once

#include "GridColumn.h"
#include "kit/db/Dataset.h" // DataSource.h needs the complete class
#include "kit/db/DataSource.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace kit {

class Field;

// The rows of a dataset as a table model, read on demand through Dataset::rowValue(), so a view
// costs nothing per row it does not paint. The columns are given, or else the dataset's visible
// fields with their display settings. Editing goes through the data source's automatic edit:
// changing a cell makes its row current (which posts a pending edit) and edits the record.
//
// The vertical header carries the row indicator: the current row shows a triangle while
// browsing, a pencil while edited, an asterisk while inserted.
class DatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetTableModel(QObject *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    Dataset *dataset() const;

    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const { return m_columns; }
    // The columns in force: the given ones, or the visible fields.
    const QList<GridColumn> &effectiveColumns() const { return m_effective; }
    Field *fieldAt(int column) const;
    bool isCheckColumn(int column) const;
    int widthInCharacters(int column) const;
    int columnOfField(const QString &fieldName) const;

    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }

    // Automatic edit of a row about to be edited in place: makes it current and edits the
    // record. Returns whether the record is now being edited.
    bool beginRowEdit(int row);

    // While resets are held (a view is in the middle of changing its current index), a change
    // of the dataset's rows is applied only when they are released.
    void holdResets(bool hold);

    static QString displayText(const Field *field, const QVariant &value);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void rebuildColumns();
    void rowsReread();
    void resetNow();
    void currentRowRepaint();

    QPointer<DataSource> m_source;
    QList<GridColumn> m_columns;
    QList<GridColumn> m_effective;
    QList<int> m_fieldIndex;
    int m_rows = 0;
    int m_indicatorRow = -1;
    bool m_editable = true;
    bool m_held = false;
    bool m_resetPending = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kit
