#pragma once

#include "MarkupDocument.h"

#include <QPageLayout>
#include <QString>

namespace catalogue {

// A help document as it is printed: how its pages are laid out, the page itself, and the
// composed content that the PDF and the RTF copy show alike (the generated "Facility" and
// "Reviewed by" lines and the empty rows that fill a page are part of it).
struct PrintedDocument
{
    // A guide is read; a log is one sheet to copy and fill in (page 1) with its notes (page 2);
    // a form is filled in by hand on pages that its writing tables fill.
    enum class Layout { Guide, Log, Form };

    Layout layout = Layout::Guide;
    QPageLayout page;
    MarkupDocument content;

    // "guide", "log" or "form" as documents.tsv names them; an empty text is a guide.
    static bool parseLayout(const QString &text, Layout *layout);
};

} // namespace catalogue
