#include "Field.h"

#include "Dataset.h"
#include "DbError.h"

#include <cmath>
#include <limits>

namespace kit {

namespace {

QString cutToSize(const QString &text, int size)
{
    if (size <= 0 || text.size() <= size)
        return text;
    int n = size;
    // Never leave half of a surrogate pair behind.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

bool parseBoolean(const QString &text, bool *ok)
{
    const QString t = text.trimmed().toLower();
    *ok = true;
    if (t == u"true" || t == u"t" || t == u"yes" || t == u"y" || t == u"1")
        return true;
    if (t == u"false" || t == u"f" || t == u"no" || t == u"n" || t == u"0")
        return false;
    *ok = false;
    return false;
}

} // namespace

Field::Field(Dataset *dataset, int index, const FieldDef &def)
    : m_dataset(dataset)
    , m_index(index)
    , m_def(def)
{}

QString Field::objectName() const
{
    return m_dataset->objectName() + m_def.name;
}

QString Field::displayLabel() const
{
    return m_def.label.isEmpty() ? m_def.name : m_def.label;
}

int Field::displayWidth() const
{
    if (m_def.width > 0)
        return m_def.width;
    if (m_def.kind == FieldKind::String && m_def.size > 0)
        return m_def.size;
    return 10;
}

bool Field::isBlob() const
{
    return m_def.kind == FieldKind::Memo || m_def.kind == FieldKind::Blob
           || m_def.kind == FieldKind::Graphic;
}

QVariant Field::value() const
{
    return m_dataset->fieldValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_dataset->fieldOldValue(m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d > std::numeric_limits<int>::max()
            || d < std::numeric_limits<int>::min())
            throw DbError(QStringLiteral("%1 is not a valid integer value for field '%2'")
                              .arg(QString::number(d), m_def.name));
        return int(std::nearbyint(d));
    }
    case QMetaType::QString: {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid integer value for field '%2'")
                              .arg(v.toString(), m_def.name));
        return i;
    }
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt: {
        bool ok = false;
        const qlonglong l = v.toLongLong(&ok);
        if (!ok || l > std::numeric_limits<int>::max() || l < std::numeric_limits<int>::min()
            || (v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(l)))
            throw DbError(QStringLiteral("%1 is not a valid integer value for field '%2'")
                              .arg(v.toString(), m_def.name));
        return int(l);
    }
    default:
        return v.toInt();
    }
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const bool b = parseBoolean(v.toString(), &ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid Boolean value for field '%2'")
                              .arg(v.toString(), m_def.name));
        return b;
    }
    return v.toBool();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid floating point value for field '%2'")
                              .arg(v.toString(), m_def.name));
        return d;
    }
    return v.toDouble();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString(), Qt::ISODate);
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.isNull())
        return QByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QVariant Field::normalized(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    switch (m_def.kind) {
    case FieldKind::String:
    case FieldKind::Memo: {
        QString s = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                            : value.toString();
        if (value.typeId() == QMetaType::Bool)
            s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (s.isEmpty())
            return QVariant();
        if (m_def.kind == FieldKind::String)
            s = cutToSize(s, m_def.size);
        return s;
    }
    case FieldKind::Integer:
    case FieldKind::AutoInc: {
        if (isText) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            bool ok = false;
            const int i = t.toInt(&ok);
            if (!ok)
                throw DbError(QStringLiteral("'%1' is not a valid integer value for field '%2'")
                                  .arg(t, m_def.name));
            return i;
        }
        // Checked before converting: a huge unsigned value or a non-finite one would wrap.
        const bool wide = (value.typeId() == QMetaType::ULongLong
                           && value.toULongLong() > quint64(std::numeric_limits<int>::max()))
                          || (value.typeId() == QMetaType::Double
                              && !(std::abs(value.toDouble()) <= 2147483648.0));
        bool ok = false;
        const qlonglong l = wide ? 0 : value.toLongLong(&ok);
        if (!ok || l > std::numeric_limits<int>::max() || l < std::numeric_limits<int>::min())
            throw DbError(QStringLiteral("'%1' is not a valid integer value for field '%2'")
                              .arg(value.toString(), m_def.name));
        return int(l);
    }
    case FieldKind::Boolean: {
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return QVariant();
            bool ok = false;
            const bool b = parseBoolean(value.toString(), &ok);
            if (!ok)
                throw DbError(QStringLiteral("'%1' is not a valid Boolean value for field '%2'")
                                  .arg(value.toString(), m_def.name));
            return b;
        }
        return value.toBool();
    }
    case FieldKind::Date: {
        if (value.typeId() == QMetaType::QDate) {
            const QDate d = value.toDate();
            if (!d.isValid())
                return QVariant();
            // Stored as 'YYYY-MM-DD', which has no form for other years.
            if (d.year() < 1 || d.year() > 9999)
                throw DbError(QStringLiteral("'%1' is not a valid date for field '%2'")
                                  .arg(d.toString(), m_def.name));
            return d;
        }
        if (value.typeId() == QMetaType::QDateTime)
            return normalized(QVariant(value.toDateTime().date()));
        const QString t = value.toString().trimmed();
        if (t.isEmpty())
            return QVariant();
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid())
            throw DbError(QStringLiteral("'%1' is not a valid date for field '%2'")
                              .arg(t, m_def.name));
        return d;
    }
    case FieldKind::Float: {
        if (isText) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (!ok || std::isnan(d))
                throw DbError(
                    QStringLiteral("'%1' is not a valid floating point value for field '%2'")
                        .arg(t, m_def.name));
            return d;
        }
        const double d = value.toDouble();
        // SQLite would keep a NaN as an empty field.
        if (std::isnan(d))
            throw DbError(QStringLiteral("NaN is not a valid floating point value for field '%1'")
                              .arg(m_def.name));
        return d;
    }
    case FieldKind::Blob:
    case FieldKind::Graphic:
        if (isText)
            return value.toString().toUtf8();
        return value.toByteArray();
    case FieldKind::Variant:
        return value;
    }
    return value;
}

void Field::setValue(const QVariant &v)
{
    m_dataset->setFieldValue(m_index, normalized(v));
}

void Field::setAsString(const QString &text)
{
    setValue(text);
}

void Field::setAsInteger(int v)
{
    setValue(v);
}

void Field::setAsBoolean(bool v)
{
    setValue(v);
}

void Field::setAsFloat(double v)
{
    setValue(v);
}

void Field::setAsDate(const QDate &v)
{
    setValue(v.isValid() ? QVariant(v) : QVariant());
}

void Field::setBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        clear();
    else
        setValue(bytes);
}

void Field::clear()
{
    m_dataset->setFieldValue(m_index, QVariant());
}

} // namespace kit
