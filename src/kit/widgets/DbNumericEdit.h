#pragma once

#include "DbLineEdit.h"

#include <QLocale>

namespace kit {

// A numeric edit bound to a field: whole numbers with one leading sign, shown in the display
// format ",0;(,0)" (thousands separated, no decimals, a negative number in brackets) while it
// does not have the focus, and as a plain number while it has. It may be left empty, which makes
// the field empty. Every other character is refused with a beep. On leaving, a number outside
// the range is replaced by the nearer bound; a range whose maximum is not above its minimum
// means no range.
class DbNumericEdit : public DbLineEdit
{
    Q_OBJECT

public:
    explicit DbNumericEdit(QWidget *parent = nullptr);

    void setRange(qint64 minimum, qint64 maximum);
    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }

    // ",0;(,0)" of a number: 1234567 -> "1,234,567", -1234 -> "(1,234)".
    static QString formatted(qint64 value);
    qint64 clamped(qint64 value) const;

protected:
    QString textOf(const Field &field, bool focused) const override;
    void writeText(Field &field, const QString &text) override;
    bool acceptsCharacter(QChar c) const override;

private:
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
};

} // namespace kit
