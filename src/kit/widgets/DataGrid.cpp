#include "DataGrid.h"

#include "DatasetTableModel.h"
#include "GridDelegate.h"
#include "kit/db/Dataset.h" // DataSource.h needs the complete class
#include "kit/db/DataSource.h"
#include "kit/services/ErrorGuard.h"
#include "kit/services/Messages.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace kit {

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DatasetTableModel(this))
    , m_delegate(new GridDelegate(m_model, this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WW")));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        selectCurrentRecord();
    });
    applyRowHeight();
}

DataGrid::~DataGrid() = default;

void DataGrid::bind(DataSource *source)
{
    if (dataSource())
        disconnect(dataSource(), &DataSource::datasetChanged, this, nullptr);
    m_model->setDataSource(source);
    if (source)
        connect(source, &DataSource::datasetChanged, this, &DataGrid::connectDataset);
    connectDataset();
}

DataSource *DataGrid::dataSource() const
{
    return m_model->dataSource();
}

Dataset *DataGrid::dataset() const
{
    return m_model->dataset();
}

void DataGrid::connectDataset()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_reported = false;
    m_connected = dataset();
    if (m_connected) {
        m_connections << connect(m_connected, &Dataset::recordMoved, this, [this] {
            selectCurrentRecord();
            checkRowChange();
        }) << connect(m_connected, &Dataset::dataReread, this, &DataGrid::checkRowChange)
                      << connect(m_connected, &Dataset::stateChanged, this,
                                 &DataGrid::checkRowChange)
                      << connect(m_connected, &Dataset::posted, this, [this] {
                             selectCurrentRecord();
                             checkRowChange();
                         })
                      << connect(m_connected, &Dataset::aboutToPost, this,
                                 &DataGrid::commitOpenCell)
                      << connect(m_connected, &Dataset::aboutToEndEdit, this,
                                 &DataGrid::commitOpenCell)
                      << connect(m_connected, &Dataset::cancelled, this, &DataGrid::dropOpenCell)
                      << connect(m_connected, &Dataset::closed, this, &DataGrid::dropOpenCell);
    }
    applyColumnWidths();
    selectCurrentRecord();
    checkRowChange();
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
}

void DataGrid::setEditingEnabled(bool on)
{
    m_model->setEditable(on);
    // Tab walks the cells of a grid that edits them; in one that only browses it would walk the
    // rows and never reach the screen's buttons.
    setTabKeyNavigation(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed
                             | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

bool DataGrid::isEditingEnabled() const
{
    return m_model->isEditable();
}

void DataGrid::setTitlesVisible(bool on)
{
    horizontalHeader()->setVisible(on);
    applyColumnWidths();
}

void DataGrid::setRowIndicatorVisible(bool on)
{
    verticalHeader()->setVisible(on);
}

void DataGrid::setWordWrapEnabled(bool on)
{
    setWordWrap(on);
    setTextElideMode(on ? Qt::ElideNone : Qt::ElideRight);
}

void DataGrid::setRowHeightPercent(int percent)
{
    m_rowHeightPercent = std::max(10, percent);
    applyRowHeight();
}

void DataGrid::applyRowHeight()
{
    // One fixed height for every row keeps the vertical header free of per-row sizes.
    const int line = fontMetrics().lineSpacing();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(line * m_rowHeightPercent / 100 + 4);
}

void DataGrid::applyColumnWidths()
{
    const int charWidth = fontMetrics().averageCharWidth();
    QHeaderView *titles = horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int width = m_model->widthInCharacters(c) * charWidth + 8;
        // A column narrower than its title is widened until the title reads whole.
        if (!titles->isHidden())
            width = std::max(width, titles->sectionSizeHint(c));
        setColumnWidth(c, width);
    }
}

void DataGrid::setCellColorHandler(std::function<void(GridCell &)> handler)
{
    m_delegate->cellColors = std::move(handler);
    viewport()->update();
}

void DataGrid::selectCurrentRecord()
{
    const Dataset *ds = dataset();
    if (!ds || m_syncing)
        return;
    const int row = ds->isActive() ? ds->currentRow() : -1;
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    if (currentIndex().row() == row)
        return;
    // A cell still open here belongs to a record the dataset has left: its text must not be
    // written into the record that is current now.
    dropOpenCell();
    m_syncing = true;
    const int column = std::clamp(m_column, 0, std::max(0, m_model->columnCount() - 1));
    const QModelIndex index = m_model->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    m_syncing = false;
}

void DataGrid::commitOpenCell()
{
    QWidget *editor = m_delegate->openEditor();
    if (!editor)
        return;
    const Dataset *ds = dataset();
    if (!ds || !ds->isEditing() || m_delegate->openEditorIndex().row() != ds->currentRow()) {
        dropOpenCell();
        return;
    }
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::dropOpenCell()
{
    if (QWidget *editor = m_delegate->openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    Dataset *ds = dataset();
    if (m_syncing || !ds || !ds->isActive() || !current.isValid())
        return;
    if (current.row() == ds->currentRow())
        return;
    // The move may post or drop a pending record; the rows are re-laid once the view is done.
    m_model->holdResets(true);
    m_syncing = true;
    guarded([&] { ds->setCurrentRow(current.row()); });
    m_syncing = false;
    m_model->holdResets(false);
    selectCurrentRecord();
    checkRowChange();
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const auto *mouse = event && (event->type() == QEvent::MouseButtonRelease
                                  || event->type() == QEvent::MouseButtonDblClick)
                            ? static_cast<QMouseEvent *>(event)
                            : nullptr;
    std::optional<QPoint> clickedAt = std::exchange(m_clickToOpen, std::nullopt);
    if (mouse)
        clickedAt = mouse->globalPosition().toPoint();
    const QWidget *before = m_delegate->openEditor();
    const bool handled = QTableView::edit(index, trigger, event);
    if (trigger == SelectedClicked && handled && clickedAt)
        m_clickToOpen = clickedAt;
    // The view selects the whole text of a cell it opens; one opened by the mouse takes the
    // caret where it was clicked instead, as a text box does, so that the first key does not
    // replace the text.
    QWidget *opened = m_delegate->openEditor();
    if (opened && opened != before && clickedAt
        && (trigger == DoubleClicked || (trigger == AllEditTriggers && !event)))
        placeCaret(*clickedAt);
    return handled;
}

void DataGrid::placeCaret(const QPoint &globalPoint)
{
    if (auto *line = qobject_cast<QLineEdit *>(m_delegate->openEditor())) {
        line->deselect();
        line->setCursorPosition(line->cursorPositionAt(line->mapFromGlobal(globalPoint)));
    }
}

void DataGrid::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    QTableView::setSelection(rect, command);
    // The view selects the cell a key or click moved to after the move itself: when the
    // dataset stayed put (a refused post) or moved elsewhere (a posted row that sorts to
    // another place), the highlight would stand on a row that is not the current record.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void DataGrid::checkRowChange()
{
    const Dataset *ds = dataset();
    if (!m_shown || !ds || !ds->isActive())
        return;
    const qint64 record = RecordIdentity::ofCurrent(*ds);
    const bool inserting = ds->state() == DatasetState::Insert;
    if (m_reported && record == m_reportedRecord && inserting == m_reportedInsert)
        return;
    m_reported = true;
    m_reportedRecord = record;
    m_reportedInsert = inserting;
    Q_EMIT rowChanged();
}

void DataGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        selectCurrentRecord();
        checkRowChange();
    }
}

void DataGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyRowHeight();
        applyColumnWidths();
    }
}

void DataGrid::editCurrentCell()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsEditable))
        return;
    if (state() != QAbstractItemView::EditingState)
        edit(index);
    // The view selects the whole text of a cell it opens, and the first key would replace it.
    if (auto *line = qobject_cast<QLineEdit *>(m_delegate->openEditor())) {
        line->deselect();
        line->end(false);
    }
}

void DataGrid::deleteCurrentRecord()
{
    Dataset *ds = dataset();
    if (!ds || !ds->isActive() || !ds->canModify() || ds->rowCount() == 0)
        return;
    guarded([&] {
        if (!Messages::instance().confirm(QStringLiteral("Delete record?")))
            return;
        if (m_delete)
            m_delete(*ds);
        else
            ds->remove();
    });
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    Dataset *ds = dataset();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (ds && ds->isActive() && event->key() == Qt::Key_Insert && mods == Qt::NoModifier
        && m_insertKey && ds->canModify()) {
        guarded([ds] { ds->insert(); });
        event->accept();
        return;
    }
    if (ds && event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        if (m_deleteKey)
            deleteCurrentRecord();
        event->accept();
        return;
    }
    if (ds && ds->isEditing() && event->key() == Qt::Key_Escape && mods == Qt::NoModifier
        && state() != QAbstractItemView::EditingState) {
        guarded([ds] { ds->cancel(); });
        event->accept();
        return;
    }
    // Ctrl+Tab leaves a grid whose Tab walks the cells, as it leaves a text editor.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (mods & Qt::ControlModifier)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab
                                    && !(mods & Qt::ShiftModifier));
        event->accept();
        return;
    }
    // A character that cannot start the cell's value rings the bell and opens no editor.
    const QString typed = event->text();
    if (state() != QAbstractItemView::EditingState && !typed.isEmpty() && typed.at(0).isPrint()
        && !(mods & (Qt::ControlModifier | Qt::AltModifier))
        && (model()->flags(currentIndex()) & Qt::ItemIsEditable)
        && !m_delegate->opensWith(currentIndex(), typed.at(0))) {
        QApplication::beep();
        event->accept();
        return;
    }
    if (!m_model->isEditable() && event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    // The view hands a press on a check box to the box alone and leaves the cell in hand where
    // it was; a Space typed next would then open that cell and write a blank over its text.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index != currentIndex()
        && (model()->flags(index) & Qt::ItemIsUserCheckable))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    QTableView::mousePressEvent(event);
}

} // namespace kit
