/*
 * Checks the shipped PDF logs and forms against the markup they were made from, by running
 * poppler's pdftotext and pdfinfo as child processes and parsing what they print. documents()
 * reads documents.tsv and turns each row of one layout into a data row that pairs a PDF path with
 * its markup file. The two test functions fetch those pairs, parse the markup with MarkupParser
 * and compare it with the PDF. readPage keeps each word with its vertical extent, so a test can
 * ask whether a word lies between two others. pageText gives whitespace-collapsed text for prefix
 * and containment checks. initTestCase runs first and stops everything if either tool is not on
 * the PATH.
 */
#include "MarkupParser.h"
#include "TsvTable.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace catalogue;

namespace {

// One word as pdftotext's bounding-box output reports it: top and bottom are its yMin and yMax, in
// the same units as the page size. The horizontal extent is dropped because the tests only check
// vertical order.
struct Word
{
    QString text;
    qreal top = 0;
    qreal bottom = 0;
};

struct PdfPage
{
    qreal width = 0;
    qreal height = 0;
    QList<Word> words;

    // The first word with this text that lies between the two heights.
    const Word *find(const QString &text, qreal below = 0, qreal above = 1e9) const
    {
        // Both bounds are strict, so a word must sit wholly inside the band. A word that touches
        // either edge does not count. The defaults 0 and 1e9 make the band the whole page.
        for (const Word &word : words) {
            if (word.text == text && word.top > below && word.bottom < above)
                return &word;
        }
        return nullptr;
    }
};

// Gives an empty string on a failed start, on a run longer than 60 seconds, or on a nonzero exit.
// Parsing an empty string then yields zeros and empty lists rather than an error. For example,
// pageCount returns 0, and the check that expects two pages fails there.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One page of a PDF as pdftotext lays out its words.
PdfPage readPage(const QString &pdf, int page)
{
    // The attribute order is fixed in the pattern, and only the first page tag is matched. That is
    // enough because every call asks pdftotext for a single page.
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([\\d.]+)\" "
                                                           "height=\"([\\d.]+)\""));
    // The captures are yMin, yMax and the text. The x attributes must be present but are not kept.
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    const QString n = QString::number(page);
    const QString xhtml = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                               QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    PdfPage result;
    const QRegularExpressionMatch size = pageTag.match(xhtml);
    result.width = size.captured(1).toDouble();
    result.height = size.captured(2).toDouble();
    for (auto it = wordTag.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString text = match.captured(3);
        // Undoes the XML escaping that pdftotext applies. "&amp;" goes last, so a word printed as
        // "&amp;lt;" becomes "&lt;" and not "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        result.words << Word{text, match.captured(1).toDouble(), match.captured(2).toDouble()};
    }
    return result;
}

// simplified() turns line breaks and runs of spaces into single spaces. A heading and the line
// after it therefore compare as one line of text.
QString pageText(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")})
        .simplified();
}

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    // If pdfinfo fails or prints no "Pages:" line, the capture is empty and toInt() gives 0.
    return pages.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

MarkupDocument source(const QString &file)
{
    // An unreadable file gives an empty MarkupDocument. The tests then fail on their own checks,
    // such as the missing record table or the empty block list.
    QFile markup(QStringLiteral(VELMORA_CATALOGUE_SOURCE "/documents/") + file);
    return markup.open(QIODevice::ReadOnly)
               ? MarkupParser::parse(QString::fromUtf8(markup.readAll()))
               : MarkupDocument();
}

} // namespace

// The printed logs and forms as a kitchen gets them: each log is one sheet to copy with its
// notes on the next page. Read back from the shipped PDFs with poppler's pdftotext.
class tst_CatalogueDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logIsOneSheet_data();
    void logIsOneSheet();
    void formStartsWithItsFacilityLine_data();
    void formStartsWithItsFacilityLine();

private:
    // Shared body of both _data functions. Each row is named by DocName and holds the PDF path and
    // the markup file name.
    void documents(const QString &layout);
};

void tst_CatalogueDocuments::initTestCase()
{
    for (const char *tool : {"pdftotext", "pdfinfo"}) {
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 "poppler-utils is not installed (tools/deps.sh installs it)");
    }
}

void tst_CatalogueDocuments::documents(const QString &layout)
{
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QString>("markup");
    TsvTable table;
    QString error;
    // The read fails unless the table has these four columns. The reader's error text becomes the
    // failure message.
    QVERIFY2(table.read(QStringLiteral(VELMORA_CATALOGUE_SOURCE "/documents/documents.tsv"),
                        {QStringLiteral("DocName"), QStringLiteral("DocPath"),
                         QStringLiteral("Source"), QStringLiteral("Layout")},
                        &error),
             qPrintable(error));
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        if (table.value(r, QStringLiteral("Layout")) != layout)
            continue;
        const QString name = table.value(r, QStringLiteral("DocName"));
        // DocPath is joined directly between the HelpResources folder and DocName, so it carries
        // its own trailing separator. The extension is ".PDF" in capitals.
        QTest::newRow(qPrintable(name))
            << QStringLiteral(VELMORA_APP_DIR "/HelpResources/")
                   + table.value(r, QStringLiteral("DocPath")) + name + QStringLiteral(".PDF")
            << table.value(r, QStringLiteral("Source"));
    }
}

void tst_CatalogueDocuments::logIsOneSheet_data()
{
    documents(QStringLiteral("log"));
}

void tst_CatalogueDocuments::logIsOneSheet()
{
    QFETCH(QString, pdf);
    QFETCH(QString, markup);
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
    const MarkupDocument doc = source(markup);
    // A log is exactly two pages: the sheet to copy, then the notes.
    QCOMPARE(pageCount(pdf), 2);

    // Page 1: the facility line, the limits, the whole record table, the review line.
    const PdfPage sheet = readPage(pdf, 1);
    const Word *facility = sheet.find(QStringLiteral("Facility:"));
    const Word *reviewed = sheet.find(QStringLiteral("Reviewed"));
    // "Facility:" and "of:" (from "Week of:") above the table and "Reviewed" below it are the
    // anchors. Since QVERIFY returns on failure, the pointers are safe to dereference from here
    // on.
    QVERIFY(facility && sheet.find(QStringLiteral("of:")) && reviewed);
    const MarkupBlock *record = nullptr;
    // The first table block in the markup is taken as the record table.
    for (const MarkupBlock &block : doc.blocks) {
        if (block.kind == MarkupBlock::Kind::Table) {
            record = &block;
            break;
        }
    }
    QVERIFY(record && !record->rows.isEmpty());
    for (const MarkupLine &cell : record->rows.first()) {
        QString text;
        for (const MarkupRun &run : cell)
            text += run.text;
        // Every word of the markup's header row must be printed strictly between the facility line
        // and the review line. That shows the header stayed on page 1 inside that band.
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(sheet.find(word, facility->bottom, reviewed->top), qPrintable(word));
    }
    // Block 1 is the limits paragraph, and only its first three space-separated words are sought.
    // For a paragraph "Keep it cold at 41F", that is "Keep it cold", which does not depend on how
    // the rest wraps.
    const QString limits = doc.blocks.at(1).plainText().section(QLatin1Char(' '), 0, 2);
    QVERIFY2(pageText(pdf, 1).contains(limits), qPrintable(limits));
    // The table takes the page: below the review line there is no room for another row.
    const qreal printableBottom = sheet.height - 36; // half-inch margin
    // Less than 30 points may remain between the review line and the bottom margin. For a
    // landscape letter page, 612 high, printableBottom is 576, so the review line must end below
    // 546.
    QVERIFY2(printableBottom - reviewed->bottom < 30,
             qPrintable(QStringLiteral("%1 points left").arg(printableBottom - reviewed->bottom)));

    // Page 2 opens with the notes' own title: no row of the table ran over onto it.
    QString notesTitle;
    bool afterBreak = false;
    for (const MarkupBlock &block : doc.blocks) {
        // afterBreak latches at the first page break. The first heading after it is the notes
        // title, even if headings come before the break.
        afterBreak = afterBreak || block.kind == MarkupBlock::Kind::PageBreak;
        if (afterBreak && block.kind == MarkupBlock::Kind::Heading) {
            notesTitle = block.plainText();
            break;
        }
    }
    QVERIFY(!notesTitle.isEmpty());
    const QString notes = pageText(pdf, 2);
    // The title is simplified the same way pageText is, so spacing in the markup cannot cause a
    // mismatch.
    QVERIFY2(notes.startsWith(notesTitle.simplified()), qPrintable(notes.left(120)));
    QVERIFY(!notes.contains(QStringLiteral("Reviewed by")));
}

void tst_CatalogueDocuments::formStartsWithItsFacilityLine_data()
{
    documents(QStringLiteral("form"));
}

void tst_CatalogueDocuments::formStartsWithItsFacilityLine()
{
    QFETCH(QString, pdf);
    QFETCH(QString, markup);
    const MarkupDocument doc = source(markup);
    QVERIFY(!doc.blocks.isEmpty());
    const QString first = pageText(pdf, 1);
    const QString title = doc.blocks.first().plainText();
    // The page text must begin with the form's first block, then the facility line. The single
    // space matches because pageText collapses the line break between them.
    QVERIFY2(first.startsWith(title + QStringLiteral(" Facility:")), qPrintable(first.left(120)));
    const PdfPage page = readPage(pdf, 1);
    // 612 by 792 points is letter size. Comparing the minimum and the maximum accepts portrait and
    // landscape alike.
    QCOMPARE(qMin(page.width, page.height), 612.0); // letter, either way round
    QCOMPARE(qMax(page.width, page.height), 792.0);
    QVERIFY(pageCount(pdf) <= 2);
}

QTEST_MAIN(tst_CatalogueDocuments)
#include "tst_catalogue_documents.moc"
