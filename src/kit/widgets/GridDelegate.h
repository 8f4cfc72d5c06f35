#pragma once

#include "GridCell.h"

#include <QStyledItemDelegate>

#include <functional>

namespace kit {

class DatasetTableModel;

// Paints and edits the cells of a DataGrid: asks the cell-colour handler for each painted cell
// and limits a text editor to the field's size.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GridDelegate(DatasetTableModel *model, QObject *parent = nullptr);

    std::function<void(GridCell &)> cellColors;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    DatasetTableModel *m_model;
};

} // namespace kit
