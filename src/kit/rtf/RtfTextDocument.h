#pragma once

#include "RtfModel.h"

#include <QByteArray>
#include <QPageLayout>

#include <optional>

class QTextDocument;

// The bridge the rich-text editors and the report use between memo fields and QTextDocument.
//
// A QTextDocument carries the page set-up of the RTF text it was read from, so an editor that
// stores its text again keeps the page. A program that makes a document itself names its page
// when it writes it:
//
//     QTextDocument report;
//     ...                                         // the report's text
//     RtfPageSetup page = RtfPageSetup::letter();
//     page.setMargins(720);                       // the report's half-inch margins
//     const QByteArray doc = documentToRtf(report, page);
//
// and prints with the same page: printer.setPageLayout(pageLayout(page)).
namespace kit {

// The document's text and formatting as RTF, with the page set-up the document carries.
QByteArray documentToRtf(const QTextDocument &document);
// The same with the given page set-up, whatever the document carries.
QByteArray documentToRtf(const QTextDocument &document, const RtfPageSetup &page);

// Replaces the document's content with the RTF text, and its page set-up with the text's.
// Returns false when the input was damaged; the document then holds what could be read.
// Empty input gives an empty document.
bool rtfToDocument(const QByteArray &rtf, QTextDocument *document);

// The page set-up the document carries; none for a document whose text gave none.
std::optional<RtfPageSetup> documentPageSetup(const QTextDocument &document);
void setDocumentPageSetup(QTextDocument *document, const std::optional<RtfPageSetup> &page);

// Between the model's page set-up and Qt's, for printing and Qt's page set-up dialog.
QPageLayout pageLayout(const RtfPageSetup &page);
RtfPageSetup pageSetup(const QPageLayout &layout);

} // namespace kit
