#include "ReportTextLayout.h"

#include "ReportUnits.h"

#include <QTextLayout>

namespace kit {

namespace {

QString withLineSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

} // namespace

QFont reportFont(const QFont &font)
{
    QFont f = font;
    f.setHintingPreference(QFont::PreferNoHinting);
    // Ligatures would reach a PDF as glyphs without their letters ("Opera\ufb01ng"): its text
    // could not be searched or copied.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

std::shared_ptr<QTextLayout> layoutReportText(const QString &text, const QFont &font,
                                              double width, bool wrap, Qt::Alignment alignment)
{
    auto layout = std::make_shared<QTextLayout>(withLineSeparators(text), reportFont(font),
                                                reportLayoutDevice());
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setUseDesignMetrics(true);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

double reportTextWidth(const QString &text, const QFont &font)
{
    const auto layout = layoutReportText(text, font, 1e6, false, Qt::AlignLeft);
    double width = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        width = std::max(width, layout->lineAt(i).naturalTextWidth());
    return width;
}

} // namespace kit
