#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kit {

struct ReportDocument;

// A file format in which a report can be saved.
struct ReportFileFormat
{
    QString name;           // "PDF", "DOC"
    QString caption;        // as the save dialog lists it: "PDF Files"
    QString extension;      // "pdf"
    // Writes the document; throws std::runtime_error when the file cannot be written.
    std::function<void(const ReportDocument &, const QString &path)> write;
};

// The registry of file formats that the preview's Save to File offers, for every report of the
// run: PDF and DOC to begin with. A format withdrawn is offered no more for the rest of the run;
// withdrawing a format that is not offered changes nothing.
class ReportFileFormats
{
public:
    static QList<ReportFileFormat> formats();
    static std::optional<ReportFileFormat> find(const QString &name);

    // Offers a format, in place of one of the same name or after the others.
    static void add(const ReportFileFormat &format);
    static void withdraw(const QString &name);

    // The plain-text, report-text and archive formats are never to be offered: the list of
    // required SOPs withdraws them when it is shown. None of them is registered by default.
    static void withdrawTextAndArchiveFormats();

    // The built-in formats.
    static ReportFileFormat pdf();
    static ReportFileFormat doc();
};

} // namespace kit
