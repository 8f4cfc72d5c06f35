/*
 * Builds report text objects and works out the text they currently print. A memo wraps and
 * stretches from the start. currentText chooses by source: labels give their fixed text, variables
 * their value, and field or memo sources read the current field, printing dates through the system
 * locale.
 */
#include "ReportText.h"

#include <kit/db/Field.h>

#include <QDate>
#include <QLocale>

namespace kit {

ReportText::ReportText(Source source, const QString &name, const QRectF &geometryMm)
    : ReportObject(Kind::Text, name, geometryMm)
    , m_source(source)
    , m_font(QStringLiteral("Arial"), 10)
{
    if (source == Source::Memo) {
        m_wordWrap = true;
        setStretch(true);
    }
}

void ReportText::calculate()
{
    // Without a calculation the value stays as last set.
    if (onCalc)
        onCalc(m_value);
}

bool ReportText::dependsOnPageCount() const
{
    // Only the two page-number variables need the page count.
    return m_source == Source::SystemVariable
           && (m_systemVariable == SystemVariable::PageNumber
               || m_systemVariable == SystemVariable::PageNofM);
}

QString ReportText::currentText() const
{
    switch (m_source) {
    case Source::Label:
        return m_text;
    case Source::Variable:
        return m_value.toString();
    case Source::SystemVariable:
        return QString();
    case Source::Field:
    case Source::Memo:
        break;
    }
    const Field *f = currentField();
    // A missing or null field prints as empty text.
    if (!f || f->isNull())
        return QString();
    if (f->kind() == FieldKind::Date) {
        const QDate date = f->asDate();
        // With a format of "MMMM d, yyyy" the date prints with a long month name; with no format
        // it prints in the locale's short format.
        return m_displayFormat.isEmpty() ? QLocale::system().toString(date, QLocale::ShortFormat)
                                         : QLocale::system().toString(date, m_displayFormat);
    }
    return f->asString();
}

} // namespace kit
