#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// A fixture database for the printed SOP, in a temporary current directory, filled from the
// real schema:
//
//   Facility  Harbor Street Cafe, 12 Harbor Street / Suite 4 / Portland, ME 04101 /
//             (207) 555-0142, no font, size 10; a JPEG logo
//   SOP 1     "Hands" (print title "Washing Hands"), created by Dana Whitfield on 2011-03-05,
//             required; food code: two rows ("Wash hands for 20 seconds." printed first)
//     step 11 list step "Mark the sinks.": Kitchen sink (ticked), Bar sink, Toilet sink
//             (ticked), Outdoor sink (ticked), added in that order; no result
//     step 12 text step "Describe training.", result "We train every cook."
//     step 13 verification step, result "The manager checks daily."
//     step 14 verification step, result "A second check." (a higher key: not printed)
//   SOP 2     "Empty" (print title "Empty SOP"), no steps, wording "Nothing here."
//   SOP 3     "Long" (print title "Long SOP"): sopLongSteps text steps whose results are
//             paragraphs "Step n line m", enough for three pages
class SOPReportFixture
{
public:
    static constexpr int sopLongSteps = 6;
    static constexpr int linesPerLongResult = 22;

    SOPReportFixture();
    ~SOPReportFixture();

    void sql(const QStringList &statements);
    // An SQL literal of RTF of the lines, one paragraph each, in Arial 10.
    static QString rtfLiteral(const QStringList &paragraphs);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};
