#pragma once

#include "DbLineEdit.h"

#include <QDate>
#include <QPointer>

#include <QCalendarWidget>

namespace kit {

// A date edit bound to a date field, with a drop-down calendar (the button at its right end,
// Alt+Down or F4). Dates show as "M/d/yyyy"; an empty box makes the field empty. A year typed
// with one or two digits is read within the century that starts at the epoch year 1950: 50-99
// mean 1950-1999 and 00-49 mean 2000-2049.
class DbDatePicker : public DbLineEdit
{
    Q_OBJECT

public:
    static constexpr int DefaultEpoch = 1950;

    explicit DbDatePicker(QWidget *parent = nullptr);

    // Reads "m/d/y" (also with '-' or '.'); an invalid QDate when the text is no date.
    static QDate parse(const QString &text, int epoch = DefaultEpoch);
    static QString format(const QDate &date);

    void showCalendar();
    void hideCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

protected:
    QString textOf(const Field &field, bool focused) const override;
    void writeText(Field &field, const QString &text) override;
    bool acceptsCharacter(QChar c) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void datePicked(const QDate &date);

    QPointer<QCalendarWidget> m_calendar;
};

} // namespace kit
