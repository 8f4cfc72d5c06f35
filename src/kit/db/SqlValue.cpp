#include "SqlValue.h"

#include <QDate>

#include <sqlite3.h>

namespace kit {

QString quotedName(const QString &name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

QVariant columnValue(sqlite3_stmt *st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)),
                                 sqlite3_column_bytes(st, column));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(st, column);
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(st, column));
    }
    default:
        return QVariant();
    }
}

void bindValue(sqlite3_stmt *st, int position, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(st, position);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, position, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, position, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(st, position, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = toSqlValue(value).toString().toUtf8();
        sqlite3_bind_text(st, position, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QVariant toSqlValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value;
    }
}

namespace {

// Reads the integer of a numeric value without Qt's general conversion: ordering records by
// their keys is the inner loop of every post.
qlonglong integerOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(v.constData());
    case QMetaType::Bool:
        return *static_cast<const bool *>(v.constData()) ? 1 : 0;
    default:
        return v.toLongLong();
    }
}

} // namespace

int compareSqlValues(const QVariant &a, const QVariant &b)
{
    auto classOf = [](const QVariant &v) {
        if (v.isNull() || !v.isValid())
            return 0;
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return 1;
        case QMetaType::QString:
        case QMetaType::QDate:
            return 2;
        default:
            return 3;
        }
    };
    const int ca = classOf(a);
    const int cb = classOf(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1: {
        const bool integral = a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double;
        if (integral) {
            const qlonglong x = integerOf(a);
            const qlonglong y = integerOf(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const QByteArray x = toSqlValue(a).toString().toUtf8();
        const QByteArray y = toSqlValue(b).toString().toUtf8();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

} // namespace kit
