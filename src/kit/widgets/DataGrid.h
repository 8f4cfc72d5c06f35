#pragma once

#include "GridCell.h"
#include "GridColumn.h"
#include "RecordIdentity.h"

#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>

namespace kit {

class DataSource;

class DatasetTableModel;
class GridDelegate;

// A data grid over a data source: a QTableView on a DatasetTableModel, so it reads only the
// rows it paints however many the dataset holds.
//
// Its current row and the dataset's current record stay one: selecting a row makes it current
// (posting a pending edit), and a move of the dataset selects the row. The text of an open cell
// is written into its field before anything ends the record's edit (a post, a move, a refresh,
// a range, an insert, a delete, from the grid or from elsewhere), and the cell closes; a cancel
// closes it without writing. rowChanged fires when the
// grid first shows its dataset, whenever another record becomes current, when the dataset
// enters insert state and when an inserted record is posted.
//
// Tab walks the cells while in-place editing is on (Ctrl+Tab then leaves the grid) and moves to
// the next control while it is off.
//
// Options, each switchable: in-place editing, the Insert key inserting a record, Ctrl+Delete
// deleting the current record after the confirmation "Delete record?" (Dataset::remove(), or a
// delete handler that the screen supplies).
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    using QTableView::edit;

    void bind(DataSource *source);
    DataSource *dataSource() const;
    Dataset *dataset() const;
    DatasetTableModel *tableModel() const { return m_model; }

    // Explicit columns; none shows the dataset's visible fields.
    void setColumns(const QList<GridColumn> &columns);

    void setEditingEnabled(bool on);
    bool isEditingEnabled() const;
    void setInsertKeyEnabled(bool on) { m_insertKey = on; }
    bool isInsertKeyEnabled() const { return m_insertKey; }
    void setDeleteKeyEnabled(bool on) { m_deleteKey = on; }
    bool isDeleteKeyEnabled() const { return m_deleteKey; }
    void setDeleteHandler(std::function<void(Dataset &)> handler) { m_delete = std::move(handler); }

    void setTitlesVisible(bool on);
    void setRowIndicatorVisible(bool on);
    void setWordWrapEnabled(bool on);
    // Row height as a percentage of one line of the grid's font (200: two lines).
    void setRowHeightPercent(int percent);
    int rowHeightPercent() const { return m_rowHeightPercent; }

    // Called for each painted cell (see GridCell).
    void setCellColorHandler(std::function<void(GridCell &)> handler);

    // Opens the current cell with the caret after its text, so that what is typed next adds to
    // the value instead of replacing it.
    void editCurrentCell();

    // Asks, then deletes the current record; what Ctrl+Delete does.
    void deleteCurrentRecord();

Q_SIGNALS:
    void rowChanged();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void connectDataset();
    // Writes the open cell's text into its field (when it edits the current record) and
    // closes the cell.
    void commitOpenCell();
    // Closes the open cell without writing its text.
    void dropOpenCell();
    void selectCurrentRecord();
    void checkRowChange();
    void applyColumnWidths();
    void applyRowHeight();
    // Puts the open cell's caret under a point of the screen, with nothing selected.
    void placeCaret(const QPoint &globalPoint);

    DatasetTableModel *m_model;
    GridDelegate *m_delegate;
    QPointer<Dataset> m_connected;
    QList<QMetaObject::Connection> m_connections;
    std::function<void(Dataset &)> m_delete;
    bool m_insertKey = true;
    bool m_deleteKey = true;
    int m_rowHeightPercent = 100;
    // The column of the cursor, kept while rows are inserted, dropped and deleted.
    int m_column = 0;
    // Where a click on the current cell asked to open it; the view opens it a moment later.
    std::optional<QPoint> m_clickToOpen;
    bool m_syncing = false;
    bool m_shown = false;
    bool m_reported = false;
    qint64 m_reportedRecord = RecordIdentity::None;
    bool m_reportedInsert = false;
};

} // namespace kit
