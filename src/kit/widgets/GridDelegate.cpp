#include "GridDelegate.h"

#include "DatasetTableModel.h"
#include "kit/db/Field.h"

#include <QLineEdit>

namespace kit {

GridDelegate::GridDelegate(DatasetTableModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // The record goes into edit state as the cell editor opens, before the first key lands.
    if (!m_model->beginRowEdit(index.row()))
        return nullptr;
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    const Field *f = m_model->fieldAt(index.column());
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (f && f->kind() == FieldKind::String && f->size() > 0)
            line->setMaxLength(f->size());
    }
    m_editor = editor;
    m_editorIndex = index;
    return editor;
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editorIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!cellColors)
        return;
    GridCell cell;
    cell.dataset = m_model->dataset();
    cell.row = index.row();
    cell.column = index.column();
    cell.field = m_model->fieldAt(index.column());
    cell.highlighted = option->state & QStyle::State_Selected;
    cell.font = option->font;
    cellColors(cell);
    if (cell.background.isValid())
        option->backgroundBrush = cell.background;
    option->font = cell.font;
}

} // namespace kit
