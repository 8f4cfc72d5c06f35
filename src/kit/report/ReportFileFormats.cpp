/*
 * Keeps one list of save formats for the whole run in a function-local static, which starts with
 * PDF and DOC. Add replaces an entry whose name matches regardless of case, or appends one;
 * withdraw removes matching entries; find returns the first match. The built-in formats wrap the
 * PDF and RTF writers.
 */
#include "ReportFileFormats.h"

#include "ReportPdfWriter.h"
#include "ReportRtfWriter.h"

namespace kit {

namespace {

QList<ReportFileFormat> &registry()
{
    // Built once, on the first call from any member, so formats added or withdrawn later stay that
    // way for the run.
    static QList<ReportFileFormat> formats{ReportFileFormats::pdf(), ReportFileFormats::doc()};
    return formats;
}

} // namespace

ReportFileFormat ReportFileFormats::pdf()
{
    return {QStringLiteral("PDF"), QStringLiteral("PDF Files"), QStringLiteral("pdf"),
            [](const ReportDocument &d, const QString &path) {
                ReportPdfWriter::write(d, path);
            }};
}

ReportFileFormat ReportFileFormats::doc()
{
    return {QStringLiteral("DOC"), QStringLiteral("DOC Files"), QStringLiteral("doc"),
            [](const ReportDocument &d, const QString &path) {
                // The DOC format is written by the RTF writer.
                ReportRtfWriter::write(d, path);
            }};
}

QList<ReportFileFormat> ReportFileFormats::formats()
{
    // Returns a copy, so later changes to the registry do not show in a list already returned.
    return registry();
}

std::optional<ReportFileFormat> ReportFileFormats::find(const QString &name)
{
    for (const ReportFileFormat &f : registry()) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    return std::nullopt;
}

void ReportFileFormats::add(const ReportFileFormat &format)
{
    for (ReportFileFormat &f : registry()) {
        if (f.name.compare(format.name, Qt::CaseInsensitive) == 0) {
            f = format;
            return;
        }
    }
    registry().append(format);
}

void ReportFileFormats::withdraw(const QString &name)
{
    // Removes every entry whose name matches, ignoring case.
    registry().removeIf([&name](const ReportFileFormat &f) {
        return f.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void ReportFileFormats::withdrawTextAndArchiveFormats()
{
    withdraw(QStringLiteral("TextFile"));
    withdraw(QStringLiteral("ReportTextFile"));
    withdraw(QStringLiteral("Archive"));
}

} // namespace kit
