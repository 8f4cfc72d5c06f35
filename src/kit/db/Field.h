#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <concepts>
#include <type_traits>

namespace kit {

class Dataset;

// A declared field of a dataset. It reads and writes the dataset's current record:
//
//     Field *name = table->fieldByName("sopname");   // look-up ignores letter case
//     name->asString();         // "" when the field is empty
//     name->value();            // a null QVariant when the field is empty
//     table->edit();            // writing a browsing dataset is an error
//     name->setAsString(text);  // text longer than the declared size is cut to it
//
// Reading an empty field as text, number or Boolean gives "", 0 or false. oldValue() is the
// value from when the current edit began; it is null while browsing and for a new record.
class Field
{
public:
    Field(Dataset *dataset, int index, const FieldDef &def);

    Dataset *dataset() const { return m_dataset; }
    int index() const { return m_index; }
    const FieldDef &definition() const { return m_def; }

    // The component's name followed by the field name, e.g. "tblSOPListingSOPId".
    QString objectName() const;
    QString fieldName() const { return m_def.name; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    QString displayLabel() const;
    int displayWidth() const;
    bool isVisible() const { return m_def.visible; }
    bool isBlob() const;

    QVariant value() const;
    QVariant oldValue() const;
    bool isNull() const;

    QString asString() const;
    int asInteger() const;
    bool asBoolean() const;
    double asFloat() const;
    QDate asDate() const;
    QByteArray asBytes() const;

    // Each setter converts to the field's kind; an empty text makes the field empty.
    void setValue(const QVariant &value);
    void setAsString(const QString &text);
    void setAsInteger(int value);
    // A wider integer is checked, not cut: one beyond 32 bits throws DbError.
    template<typename T>
        requires std::integral<T> && (!std::same_as<T, int>) && (!std::same_as<T, bool>)
    void setAsInteger(T value)
    {
        if constexpr (std::is_signed_v<T>)
            setValue(QVariant(qlonglong(value)));
        else
            setValue(QVariant(qulonglong(value)));
    }
    void setAsBoolean(bool value);
    void setAsFloat(double value);
    void setAsDate(const QDate &value);
    void setBytes(const QByteArray &bytes);
    void clear();

    // Brings a value into the form in which a record of this field keeps it (bool, int, QDate,
    // double, QString or QByteArray), or throws DbError when it cannot be converted.
    QVariant normalized(const QVariant &value) const;

private:
    Dataset *m_dataset;
    int m_index;
    FieldDef m_def;
};

} // namespace kit
