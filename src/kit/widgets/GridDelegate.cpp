#include "GridDelegate.h"

#include "DatasetTableModel.h"
#include "WholeCharacterValidator.h"
#include "kit/db/Field.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kit {

namespace {

bool isNumber(const Field *field)
{
    if (!field)
        return false;
    const FieldKind kind = field->kind();
    return kind == FieldKind::Integer || kind == FieldKind::AutoInc || kind == FieldKind::Float;
}

} // namespace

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
        if (f && f->kind() == FieldKind::String && f->size() > 0) {
            line->setMaxLength(f->size());
            line->setValidator(new WholeCharacterValidator(line));
        }
        if (isNumber(f)) {
            const QString pattern = f->kind() == FieldKind::Float
                                        ? QStringLiteral("[+-]?\\d*\\.?\\d*([eE][+-]?\\d*)?")
                                        : QStringLiteral("[+-]?\\d*");
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(pattern), line));
        }
    }
    m_editor = editor;
    m_editorIndex = index;
    return editor;
}

bool GridDelegate::opensWith(const QModelIndex &index, QChar c) const
{
    const Field *f = m_model->fieldAt(index.column());
    if (!isNumber(f))
        return true;
    // A number starts with a sign, a digit or, when it has a fraction, the decimal point; its
    // exponent comes after its digits.
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-')
        return true;
    return f->kind() == FieldKind::Float && c == u'.';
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
