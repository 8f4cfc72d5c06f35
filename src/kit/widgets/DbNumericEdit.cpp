#include "DbNumericEdit.h"

#include "kit/db/DbError.h"
#include "kit/db/Field.h"

#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace kit {

DbNumericEdit::DbNumericEdit(QWidget *parent)
    : DbLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Catches what does not come through a key: pasted or dropped text.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?\\d*")),
                                                 this));
}

void DbNumericEdit::setRange(qint64 minimum, qint64 maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

QString DbNumericEdit::formatted(qint64 value)
{
    // The format's separator is the American one whatever the machine's settings.
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QString digits = american.toString(value < 0 ? -value : value);
    return value < 0 ? u'(' + digits + u')' : digits;
}

qint64 DbNumericEdit::clamped(qint64 value) const
{
    if (m_maximum <= m_minimum)
        return value;
    return std::clamp(value, m_minimum, m_maximum);
}

QString DbNumericEdit::textOf(const Field &field, bool focused) const
{
    if (field.isNull())
        return QString();
    const auto value = qint64(std::llround(field.asFloat()));
    return focused ? QString::number(value) : formatted(value);
}

void DbNumericEdit::writeText(Field &field, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == u"+" || t == u"-") {
        field.clear();
        return;
    }
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(t));
    const qint64 v = clamped(value);
    if (field.kind() == FieldKind::Float)
        field.setAsFloat(double(v));
    else
        field.setValue(QVariant(v));
}

bool DbNumericEdit::acceptsCharacter(QChar c) const
{
    if (c.isDigit())
        return c.unicode() >= '0' && c.unicode() <= '9';
    if (c != u'+' && c != u'-')
        return false;
    // One sign, in front: the cursor (or the selection that the sign replaces) starts the text,
    // and no sign stays after it.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    if (start != 0)
        return false;
    const QString rest = hasSelectedText() ? text().mid(selectionEnd()) : text();
    return !rest.startsWith(u'+') && !rest.startsWith(u'-');
}

} // namespace kit
