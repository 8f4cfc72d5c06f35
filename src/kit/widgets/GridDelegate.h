#pragma once

#include "GridCell.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

namespace kit {

class DatasetTableModel;

// Paints and edits the cells of a DataGrid: asks the cell-colour handler for each painted cell
// and limits a text editor to the field's size; the editor of a number field takes only the
// characters of a number. It knows the one cell editor open, so the grid
// can write or drop it before its dataset acts.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GridDelegate(DatasetTableModel *model, QObject *parent = nullptr);

    std::function<void(GridCell &)> cellColors;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    // Whether a character typed on a closed cell may open its editor: not a letter on a number.
    bool opensWith(const QModelIndex &index, QChar c) const;

    // The cell editor open, and the cell it edits; nullptr and an invalid index when none is.
    QWidget *openEditor() const { return m_editor; }
    QModelIndex openEditorIndex() const
    {
        return m_editor ? QModelIndex(m_editorIndex) : QModelIndex();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    DatasetTableModel *m_model;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editorIndex;
};

} // namespace kit
