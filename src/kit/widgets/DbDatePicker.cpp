#include "DbDatePicker.h"

#include "kit/db/DbError.h"
#include "kit/db/Field.h"
#include "kit/services/ErrorGuard.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

namespace kit {

DbDatePicker::DbDatePicker(QWidget *parent)
    : DbLineEdit(parent)
{
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                              QLineEdit::TrailingPosition);
    drop->setToolTip(tr("Calendar"));
    connect(drop, &QAction::triggered, this, &DbDatePicker::showCalendar);
}

QDate DbDatePicker::parse(const QString &text, int epoch)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*(?:[/.-]\\s*(\\d{1,4}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return QDate();
    const int month = m.captured(1).toInt();
    const int day = m.captured(2).toInt();
    int year = QDate::currentDate().year();
    if (m.hasCaptured(3)) {
        const QString y = m.captured(3);
        year = y.toInt();
        if (y.size() <= 2) {
            const int century = epoch - epoch % 100;
            year += century;
            if (year < epoch)
                year += 100;
        }
    }
    return QDate(year, month, day);
}

QString DbDatePicker::format(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("M/d/yyyy")) : QString();
}

QString DbDatePicker::textOf(const Field &field, bool) const
{
    return field.isNull() ? QString() : format(field.asDate());
}

void DbDatePicker::writeText(Field &field, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        field.clear();
        return;
    }
    const QDate date = parse(text);
    if (!date.isValid())
        throw DbError(QStringLiteral("'%1' is not a valid date").arg(text.trimmed()));
    field.setAsDate(date);
}

bool DbDatePicker::acceptsCharacter(QChar c) const
{
    return (c.unicode() >= '0' && c.unicode() <= '9') || c == u'/' || c == u'-' || c == u'.'
           || c == u' ';
}

void DbDatePicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4
        || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        event->accept();
        return;
    }
    DbLineEdit::keyPressEvent(event);
}

void DbDatePicker::showCalendar()
{
    if (isReadOnly())
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DbDatePicker::datePicked);
        connect(m_calendar, &QCalendarWidget::activated, this, &DbDatePicker::datePicked);
    }
    const QDate shown = parse(text());
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void DbDatePicker::hideCalendar()
{
    if (m_calendar)
        m_calendar->hide();
}

void DbDatePicker::datePicked(const QDate &date)
{
    hideCalendar();
    if (!canChange() || !beginChange())
        return;
    setText(format(date));
    setModified(true);
    updateRecord();
}

} // namespace kit
