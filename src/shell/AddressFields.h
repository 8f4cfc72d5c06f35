#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

#include <tuple>

class QWidget;

namespace kit {
class DataSource;
class DbLineEdit;
} // namespace kit

// Makes the address edits that the facility and contact screens share: edits bound to fields of
// one data source, in one font, at their design places. Both screens stand the city, state and
// zip row and the phone, fax and county row at the same distances; only the rows' left top
// corners differ.
class AddressFields
{
public:
    using Row = std::tuple<kit::DbLineEdit *, kit::DbLineEdit *, kit::DbLineEdit *>;

    AddressFields(QWidget *screen, kit::DataSource *source, const QFont &font);

    // An edit bound to field, at left, top and width; its height is the edit's own.
    kit::DbLineEdit *edit(
        const char *name, const QString &field, int left, int top, int width) const;
    // fldCity, fldState and fldZip.
    Row cityRow(const QPoint &leftTop) const;
    // fldPhone, fldFax and fldCounty.
    Row phoneRow(const QPoint &leftTop) const;

private:
    QWidget *m_screen;
    kit::DataSource *m_source;
    QFont m_font;
};
