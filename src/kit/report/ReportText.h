#pragma once

#include "ReportObject.h"

#include <QColor>
#include <QFont>
#include <QVariant>

#include <functional>

namespace kit {

// A plain text object: a label (fixed text), a database text (a field of the current record),
// a variable (a value its calculation sets), a system variable (print date, page number) or a
// memo (a field's text wrapped at word boundaries, usually stretching over lines and pages).
class ReportText : public ReportObject
{
public:
    enum class Source { Label, Field, Variable, SystemVariable, Memo };
    enum class SystemVariable {
        PrintDate,      // the day the report is generated, short date format
        PrintDateTime,  // its date and time, short format
        PageNumber,     // "Page 2"
        PageNofM,       // "Page 2 of 5"
    };

    ReportText(Source source, const QString &name, const QRectF &geometryMm);

    Source source() const { return m_source; }

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    void setFontName(const QString &family) { m_font.setFamily(family); }
    void setFontSize(int points) { m_font.setPointSize(points); }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    // Horizontal alignment within the box; a text sized to its text keeps the box's left edge,
    // centre or right edge accordingly.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }

    // Label.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // Database text and memo: date fields print in this Qt date format ("MMMM d, yyyy"); with
    // none, in the short date format.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    // Variable: the calculation runs each time the variable's band prints, before anything
    // of that band is laid out, and may change the value.
    std::function<void(QVariant &value)> onCalc;
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    void calculate();

    SystemVariable systemVariable() const { return m_systemVariable; }
    void setSystemVariable(SystemVariable variable) { m_systemVariable = variable; }
    bool dependsOnPageCount() const;

    // The text to print now, for every source but the page numbers.
    QString currentText() const;

private:
    Source m_source;
    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    QString m_text;
    QString m_displayFormat;
    QVariant m_value;
    SystemVariable m_systemVariable = SystemVariable::PrintDate;
};

} // namespace kit
