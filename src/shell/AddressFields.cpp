/*
 * Builds the data-bound line edits for the address rows that two screens share. edit makes one
 * edit on the screen in its font and binds it to a field of the source, and the two row builders
 * place three edits each at fixed offsets from the corner they are given.
 */
#include "AddressFields.h"

#include <kit/widgets/DbLineEdit.h>

AddressFields::AddressFields(QWidget *screen, kit::DataSource *source, const QFont &font)
    : m_screen(screen)
    , m_source(source)
    , m_font(font)
{}

kit::DbLineEdit *AddressFields::edit(
    const char *name, const QString &field, int left, int top, int width) const
{
    auto *edit = new kit::DbLineEdit(m_screen);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(m_font);
    edit->bind(m_source, field);
    edit->setGeometry(left, top, width, edit->sizeHint().height());
    return edit;
}

AddressFields::Row AddressFields::cityRow(const QPoint &leftTop) const
{
    const int x = leftTop.x();
    const int y = leftTop.y();
    // From a corner at (45, 184), the state edit starts at x = 192 and the zip edit at x = 253,
    // both on the same top.
    return {edit("fldCity", QStringLiteral("City"), x, y, 131),
            edit("fldState", QStringLiteral("State"), x + 147, y, 36),
            edit("fldZip", QStringLiteral("ZipCode"), x + 208, y, 101)};
}

AddressFields::Row AddressFields::phoneRow(const QPoint &leftTop) const
{
    const int x = leftTop.x();
    const int y = leftTop.y();
    return {edit("fldPhone", QStringLiteral("Phone"), x, y, 101),
            edit("fldFax", QStringLiteral("FaxNumber"), x + 132, y, 111),
            edit("fldCounty", QStringLiteral("County"), x + 258, y, 136)};
}
