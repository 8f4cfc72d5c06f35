/*
 * Exercises the report print preview against a three-page report that init builds again for each
 * test: it fills a fixture table with thirty rows, lays out title, detail and page-footer bands,
 * and composes the shared document. Tests drive the preview through its buttons, page spin box,
 * search field and keys, then check page, zoom and highlight state. Exports are checked by reading
 * the files back: RTF through the RTF reader, PDF by its header bytes or through pdftotext. File
 * dialogs, messages, shell mail, the printer and modal screens are replaced for one test by
 * scripted services held in ScopedService, which record what the preview asked for and answer from
 * prepared lists.
 */
#include "ReportFixture.h"

#include <FixtureText.h>

#include <kit/report/Report.h>
#include <kit/report/ReportDocument.h>
#include <kit/report/ReportFileFormats.h>
#include <kit/report/ReportPageView.h>
#include <kit/report/ReportPreview.h>
#include <kit/report/ReportRichText.h>
#include <kit/report/ReportRtfWriter.h>
#include <kit/report/ScriptedReportPrinter.h>
#include <kit/rtf/RtfReader.h>
#include <kit/rtf/RtfText.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedFileDialogs.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/services/ScriptedShell.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using kit::ReportBand;
using kit::ReportPreview;
using kit::ReportText;

namespace {

// Splits on any run of whitespace and sorts, so two texts compare equal when they hold the same
// words, whatever their order and line breaks; a document reflowed into paragraphs still matches
// the page items it came from.
QStringList words(const QString &text)
{
    QStringList w = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    w.sort();
    return w;
}

// Returns an empty array when the file cannot be opened, so the callers' startsWith checks fail
// rather than read a missing file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a flowing document holds: the page header once, every page's body, the page footer
// once, without page numbers.
QString flowingText(const kit::ReportDocument &doc)
{
    QStringList out;
    // Appends the text of each plain and rich text item of the given role on one page, in item
    // order; a plain item with pageCounter set is dropped.
    auto take = [&out](const kit::ReportPage &page, kit::PageRole role) {
        for (const kit::PageItem &item : page.items) {
            if (const auto *t = std::get_if<kit::PageText>(&item)) {
                if (t->role == role && !t->pageCounter)
                    out << t->text();
            } else if (const auto *r = std::get_if<kit::PageRichText>(&item)) {
                if (r->role == role)
                    out << r->text();
            }
        }
    };
    take(doc.pages.front(), kit::PageRole::PageHeader);
    for (const kit::ReportPage &page : doc.pages)
        take(page, kit::PageRole::Body);
    take(doc.pages.back(), kit::PageRole::PageFooter);
    // Only words() of this result is compared, so the newline separator matters only as
    // whitespace.
    return out.join(u'\n');
}

} // namespace

// Registers the page setup type with Qt's meta type system so that QTest::addColumn and QFETCH can
// carry it in the data-driven test.
Q_DECLARE_METATYPE(kit::RtfPageSetup)

class tst_ReportPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnFirstPageAtPageWidth();
    void zoom();
    void pageMoves();
    void searchFindsWordOnPageTwo();
    void saveToFileWritesPdfAndDoc();
    void docPageFollowsTheReport_data();
    void docPageFollowsTheReport();
    void docPicturesKeepTransparency();
    void saveToFileFailureIsReported();
    void withdrawnFormatsAreNotOffered();
    void mailHandsTheShellAPdf();
    void mailWithoutMailProgramNamesTheFile();
    void printGoesThroughThePrinter();
    void printerPaintsTheChosenPages();
    void commandsFollowTheReportSettings();
    void printShowsThePreviewModally();

private:
    // Builds a preview of m_doc at a fixed 1000 by 800 window and shows it, so size and visibility
    // checks do not depend on the screen.
    std::unique_ptr<ReportPreview> open();

    std::unique_ptr<ReportFixture> m_fixture;
    std::unique_ptr<kit::Query> m_rows;
    std::unique_ptr<kit::Report> m_report;
    // Shared with each preview built from it; tests that need a changed document copy it or
    // compose again.
    std::shared_ptr<kit::ReportDocument> m_doc;
};

void tst_ReportPreview::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    QStringList rows;
    // Row 17's body alone holds "Zanzibar harbour", so the search has exactly one hit there; the
    // others read "plain note N", which puts "note 3" in rows 3 and 30 and "note 12" in one row
    // only.
    for (int i = 1; i <= 30; ++i)
        rows << QStringLiteral("('Row %1', %2)")
                    .arg(i)
                    .arg(velmora::test::sqlText(i == 17 ? QStringLiteral("Zanzibar harbour")
                                                     : QStringLiteral("plain note %1").arg(i)));
    m_fixture->sql({QStringLiteral("INSERT INTO Lines (Name, Body) VALUES ") + rows.join(u',')});
    m_rows = m_fixture->query();
    m_report = std::make_unique<kit::Report>(QStringLiteral("rows"));
    // The pipeline is handed the raw query pointer, so m_rows must outlive m_report.
    auto *pipeline = m_report->addPipeline(QStringLiteral("Lines"), m_rows.get(),
                                           kit::ReportPipeline::Traversal::AllRecords);
    m_report->setDataPipeline(pipeline);
    m_report->addBand(ReportBand::Kind::Title, QStringLiteral("title"), 10)
        ->addLabel(QStringLiteral("heading"), {0, 0, 100, 6}, QStringLiteral("Rows of notes"));
    ReportBand *detail = m_report->addBand(ReportBand::Kind::Detail, QStringLiteral("d"), 20);
    detail->addDBText(QStringLiteral("name"), {0, 0, 60, 5}, pipeline, QStringLiteral("Name"));
    // Stretching lets the rich text body grow past its 5-unit height when its text needs more
    // room.
    detail->addDBRichText(QStringLiteral("body"), {70, 0, 120, 5}, pipeline,
                          QStringLiteral("Body"))
        ->setStretch(true);
    ReportBand *footer = m_report->addBand(ReportBand::Kind::PageFooter, QStringLiteral("f"), 8);
    footer->addLabel(QStringLiteral("mark"), {0, 1, 50, 5}, QStringLiteral("Kept on file"));
    // The page-of-pages variable prints per-page text such as "Page 2 of 3", which the PDF print
    // test looks for and flowingText leaves out.
    footer->addSystemVariable(QStringLiteral("n"), {150, 1, 50, 5},
                              ReportText::SystemVariable::PageNofM);
    m_report->setAllowPrintToFile(true);
    m_report->setEmailEnabled(true);
    // The save tests expect this format to be preselected in the file dialog.
    m_report->setPreselectedFileFormat(QStringLiteral("DOC"));
    m_doc = m_report->compose();
    // Tests rely on three pages: the "of 3" label, the printer's page count, the page-range print
    // and the search order.
    QCOMPARE(m_doc->pageCount(), 3);
}

void tst_ReportPreview::cleanup()
{
    // Reset in reverse order of creation: the document, then the report whose pipeline points at
    // the query, then the query, then the fixture it came from.
    m_doc.reset();
    m_report.reset();
    m_rows.reset();
    m_fixture.reset();
}

std::unique_ptr<ReportPreview> tst_ReportPreview::open()
{
    auto preview = std::make_unique<ReportPreview>(m_doc);
    // A newly built preview starts maximized (checked below); clearing the state lets the fixed
    // size take effect.
    preview->setWindowState(Qt::WindowNoState);
    preview->resize(1000, 800);
    preview->show();
    return preview;
}

void tst_ReportPreview::opensOnFirstPageAtPageWidth()
{
    ReportPreview preview(m_doc);
    QVERIFY(preview.windowState() & Qt::WindowMaximized);
    QCOMPARE(preview.windowTitle(), QStringLiteral("Print Preview"));
    // Its commands fit a screen 1024 pixels wide.
    QVERIFY2(preview.minimumSizeHint().width() <= 1024,
             qPrintable(QString::number(preview.minimumSizeHint().width())));
    auto shown = open();
    QCOMPARE(shown->currentPage(), 0);
    QCOMPARE(shown->zoomMode(), ReportPreview::Zoom::PageWidth);
    // In page width mode the page view, less a desk margin on each side, fills the viewport width;
    // up to 2 pixels of rounding are allowed.
    const int room = shown->scrollArea->viewport()->width() - 2 * kit::ReportPageView::deskMargin;
    QVERIFY(std::abs(shown->pageView->width() - 2 * kit::ReportPageView::deskMargin - room) <= 2);
    QCOMPARE(shown->edtPage->value(), 1);
    QCOMPARE(shown->lblPageCount->text(), QStringLiteral("of 3"));
    // On the first page Prior is disabled and Next enabled.
    QVERIFY(!shown->btnPrior->isEnabled());
    QVERIFY(shown->btnNext->isEnabled());
}

void tst_ReportPreview::zoom()
{
    auto preview = open();
    // Whole page must fit both the viewport's height and width, with one pixel of slack.
    preview->btnWholePage->click();
    QCOMPARE(preview->zoomMode(), ReportPreview::Zoom::WholePage);
    const QSize viewport = preview->scrollArea->viewport()->size();
    QVERIFY(preview->pageView->height() <= viewport.height() + 1);
    QVERIFY(preview->pageView->width() <= viewport.width() + 1);
    preview->btn100Percent->click();
    // Zoom steps traced: in from 100 gives 125, out twice goes 125 to 100 to 80, and twenty more
    // outs stop at 10, the lowest level.
    QCOMPARE(qRound(preview->zoomPercent()), 100);
    const QSize actual = preview->pageView->size();
    preview->btnZoomIn->click();
    QCOMPARE(qRound(preview->zoomPercent()), 125);
    QVERIFY(preview->pageView->width() > actual.width());
    preview->btnZoomOut->click();
    preview->btnZoomOut->click();
    QCOMPARE(qRound(preview->zoomPercent()), 80);
    for (int i = 0; i < 20; ++i)
        preview->btnZoomOut->click();
    QCOMPARE(qRound(preview->zoomPercent()), 10);
    preview->btnPageWidth->click();
    QCOMPARE(preview->zoomMode(), ReportPreview::Zoom::PageWidth);
    // Page width follows the window.
    const int before = preview->pageView->width();
    preview->resize(1200, 800);
    // QTRY_VERIFY keeps polling the event loop, so the layout can follow the resize before the
    // width is compared.
    QTRY_VERIFY(preview->pageView->width() > before);
}

void tst_ReportPreview::pageMoves()
{
    auto preview = open();
    // Next moves the current page, the one-based spin box and the page view together.
    preview->btnNext->click();
    QCOMPARE(preview->currentPage(), 1);
    QCOMPARE(preview->edtPage->value(), 2);
    QCOMPARE(preview->pageView->page(), 1);
    preview->btnLast->click();
    QCOMPARE(preview->currentPage(), 2);
    QVERIFY(!preview->btnNext->isEnabled());
    QVERIFY(!preview->btnLast->isEnabled());
    // Next on the last page leaves it where it is.
    preview->btnNext->click();
    QCOMPARE(preview->currentPage(), 2);
    preview->btnPrior->click();
    QCOMPARE(preview->currentPage(), 1);
    preview->btnFirst->click();
    QCOMPARE(preview->currentPage(), 0);
    // Setting the spin box value moves at once; the value is one-based, so 3 shows page index 2.
    preview->edtPage->setValue(3);
    QCOMPARE(preview->currentPage(), 2);
    QTest::keyClick(preview.get(), Qt::Key_PageUp);
    QCOMPARE(preview->currentPage(), 1);
    QTest::keyClick(preview.get(), Qt::Key_PageDown);
    QCOMPARE(preview->currentPage(), 2);
    // Keys sent to the window: Page Up and Page Down turn pages, Ctrl+Home goes to the first.
    QTest::keyClick(preview.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(preview->currentPage(), 0);
    // In the page, Page Down scrolls to its foot and then turns to the next page's top;
    // Page Up at the top turns back to the foot of the page before.
    QScrollBar *bar = preview->scrollArea->verticalScrollBar();
    // At page width the first page must be taller than the viewport, or Page Down could never
    // scroll within it.
    QVERIFY(bar->maximum() > 0);
    preview->scrollArea->setFocus();
    // Capped at 20 presses so the loop ends even if the bar never reaches its maximum.
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i)
        QTest::keyClick(preview->scrollArea, Qt::Key_PageDown);
    QCOMPARE(preview->currentPage(), 0);
    QTest::keyClick(preview->scrollArea, Qt::Key_PageDown);
    QCOMPARE(preview->currentPage(), 1);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(preview->scrollArea, Qt::Key_PageUp);
    QCOMPARE(preview->currentPage(), 0);
    QCOMPARE(bar->value(), bar->maximum());
    // A typed page number moves on Enter; one beyond the last cannot be typed.
    preview->edtPage->findChild<QLineEdit *>()->selectAll();
    // 9 is past the last of 3 pages; the spin box does not take it, so Return leaves page 0.
    QTest::keyClicks(preview->edtPage, QStringLiteral("9"));
    QTest::keyClick(preview->edtPage, Qt::Key_Return);
    QCOMPARE(preview->currentPage(), 0);
    preview->edtPage->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(preview->edtPage, QStringLiteral("3"));
    // Typing alone does not move; only Return does.
    QCOMPARE(preview->currentPage(), 0);
    QTest::keyClick(preview->edtPage, Qt::Key_Return);
    QCOMPARE(preview->currentPage(), 2);
    QVERIFY(preview->isVisible());
}

void tst_ReportPreview::searchFindsWordOnPageTwo()
{
    auto preview = open();
    // The lowercase query finds "Zanzibar" in row 17 on page index 1, so the search ignores case;
    // the highlight length of 8 is the query's length.
    QTest::keyClicks(preview->edtSearch, QStringLiteral("zanzibar"));
    QTest::keyClick(preview->edtSearch, Qt::Key_Return);
    QCOMPARE(preview->currentPage(), 1);
    const kit::ReportHit hit = preview->currentHit();
    QCOMPARE(hit.page, 1);
    QVERIFY(preview->pageView->highlight().has_value());
    QCOMPARE(preview->pageView->highlight()->item, hit.item);
    QCOMPARE(preview->pageView->highlight()->length, 8);
    // rect maps the hit onto its page; a width over 10 shows it spans the word.
    const QRectF place = kit::ReportSearch::rect(*m_doc, hit);
    QVERIFY(place.width() > 10);
    // The only hit: Find again comes back to it.
    preview->btnFind->click();
    QCOMPARE(preview->currentHit().page, 1);
    QCOMPARE(preview->currentHit().item, hit.item);
    // Moving to another page drops the mark.
    preview->btnNext->click();
    QVERIFY(!preview->pageView->highlight().has_value());
    preview->edtSearch->setText(QStringLiteral("nowhere to be found"));
    // A failed find returns false, names the query in quotes in the status label and keeps page
    // index 2.
    QVERIFY(!preview->find(preview->edtSearch->text()));
    QCOMPARE(preview->lblStatus->text(), QStringLiteral("\"nowhere to be found\" was not found."));
    QCOMPARE(preview->currentPage(), 2);
    // A new search starts on the page shown and goes round to the first page: "note 3" is
    // on page 3 ("note 30"), then on page 1 ("note 3"); "note 12" only on page 1.
    QVERIFY(preview->find(QStringLiteral("note 3")));
    QCOMPARE(preview->currentPage(), 2);
    QVERIFY(preview->find(QStringLiteral("note 3")));
    QCOMPARE(preview->currentPage(), 0);
    preview->btnLast->click();
    QVERIFY(preview->find(QStringLiteral("note 12")));
    QCOMPARE(preview->currentPage(), 0);
}

void tst_ReportPreview::saveToFileWritesPdfAndDoc()
{
    // ScopedService installs the scripted dialogs for this test only; each Save click takes the
    // next answer and chosen filter in order.
    kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs> dialogs;
    QTemporaryDir out;
    auto preview = open();
    dialogs->answers = {out.filePath(QStringLiteral("notes")),
                        out.filePath(QStringLiteral("a.pdf")),
                        out.filePath(QStringLiteral("b.rtf"))};
    // The first name without an extension in DOC; the second typed with ".pdf" while DOC is
    // chosen; the third in PDF with an extension that is no format's.
    dialogs->chosenFilters = {QStringLiteral("DOC Files"), QStringLiteral("DOC Files"),
                              QStringLiteral("PDF Files")};
    preview->btnSaveToFile->click();
    // One filter string is recorded per dialog shown, description and pattern pairs joined by
    // bars.
    QCOMPARE(dialogs->filters.value(0), QStringLiteral("PDF Files|*.PDF|DOC Files|*.DOC"));
    QCOMPARE(dialogs->preselected.value(0), QStringLiteral("DOC Files"));
    // A name without extension under the DOC filter gets ".doc" added; the file holds RTF.
    const QByteArray rtf = readFile(out.filePath(QStringLiteral("notes.doc")));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    const kit::RtfReadResult read = kit::RtfReader::read(rtf);
    QVERIFY(!read.damaged);
    const QString docText = kit::rtfPlainText(read.document);
    // Compared as sorted words because the writer flows the pages' text into paragraphs.
    QCOMPARE(words(docText), words(flowingText(*m_doc)));
    // Order is kept: the title before the first row, the last row before the footer label.
    QVERIFY(docText.indexOf(QStringLiteral("Rows of notes"))
            < docText.indexOf(QStringLiteral("Row 1")));
    QVERIFY(docText.indexOf(QStringLiteral("Row 30"))
            < docText.indexOf(QStringLiteral("Kept on file")));
    QVERIFY(!docText.contains(QStringLiteral("Page 1 of 3")));
    // The report's page: Letter, portrait, its 6.35 mm (a quarter inch) margins.
    QVERIFY(read.document.page.has_value());
    kit::RtfPageSetup letter = kit::RtfPageSetup::letter();
    // 6.35 mm is a quarter inch; at 1440 twips an inch that gives 360 twips on every side.
    letter.setMargins(360);
    QCOMPARE(*read.document.page, letter);

    preview->btnSaveToFile->click();
    QCOMPARE(dialogs->preselected.value(1), QStringLiteral("DOC Files"));
    // The typed ".pdf" wins over the chosen DOC filter, so a PDF is written.
    QVERIFY(readFile(out.filePath(QStringLiteral("a.pdf"))).startsWith("%PDF"));
    preview->btnSaveToFile->click();
    // The ".rtf" extension is kept as typed, while the content follows the chosen PDF filter.
    QVERIFY(readFile(out.filePath(QStringLiteral("b.rtf"))).startsWith("%PDF"));
}

void tst_ReportPreview::docPageFollowsTheReport_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<kit::RtfPageSetup>("expected");
    kit::RtfPageSetup letter = kit::RtfPageSetup::letter();
    letter.setMargins(360);
    QTest::newRow("Letter") << QSizeF(215.9, 279.4) << false << QMarginsF(6.35, 6.35, 6.35, 6.35)
                            << letter;
    kit::RtfPageSetup turned = kit::RtfPageSetup::letter().turned();
    // 12.7 mm is half an inch, so 720 twips on every side.
    turned.setMargins(720);
    QTest::newRow("Letter landscape")
        << QSizeF(215.9, 279.4) << true << QMarginsF(12.7, 12.7, 12.7, 12.7) << turned;
    kit::RtfPageSetup a4 = kit::RtfPageSetup::a4();
    // Each margin is mm times 1440 / 25.4, rounded: 10, 15, 20 and 25 mm give 566.9, 850.4, 1133.9
    // and 1417.3, so 567, 850, 1134 and 1417.
    a4.marginLeft = 567;
    a4.marginTop = 850;
    a4.marginRight = 1134;
    a4.marginBottom = 1417;
    QTest::newRow("A4") << QSizeF(210, 297) << false << QMarginsF(10, 15, 20, 25) << a4;
}

void tst_ReportPreview::docPageFollowsTheReport()
{
    QFETCH(QSizeF, paper);
    QFETCH(bool, landscape);
    QFETCH(QMarginsF, margins);
    QFETCH(kit::RtfPageSetup, expected);
    // A copy, so the shared document is unchanged for the other rows.
    kit::ReportDocument doc = *m_doc;
    doc.pageSetup.paperMm = paper;
    doc.pageSetup.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    doc.pageSetup.marginsMm = margins;
    const kit::RtfReadResult read = kit::RtfReader::read(kit::ReportRtfWriter::rtf(doc));
    QVERIFY(!read.damaged);
    // Comparing optionals makes a missing page setup fail as well.
    QCOMPARE(read.document.page, std::optional(expected));
}

void tst_ReportPreview::docPicturesKeepTransparency()
{
    // A logo with transparent parts, and a photograph, as the report placed them.
    QImage logo(60, 40, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        // Only the 20 by 20 square from 10 to 30 is painted, so pixel (2, 2) stays transparent and
        // (20, 20) is navy.
        p.fillRect(QRect(10, 10, 20, 20), QColor(0, 0, 128));
    }
    // RGB32 carries no alpha; the gradient fill gives a photograph-like image.
    QImage photo(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
    kit::ReportDocument doc = *m_doc;
    auto &items = doc.pages.front().items;
    items.push_back(kit::PagePicture{logo, QRectF(100, 700, 60, 40), kit::PageRole::Body,
                                     QRectF(100, 700, 60, 40)});
    items.push_back(kit::PagePicture{photo, QRectF(100, 760, 60, 40), kit::PageRole::Body,
                                     QRectF(100, 760, 60, 40)});
    QList<kit::RtfPicture> pictures;
    // Collects every picture run from all paragraphs of the written and reread RTF, in document
    // order, so the logo placed first comes first.
    kit::RtfReader::read(kit::ReportRtfWriter::rtf(doc))
        .document.forEachParagraph([&](const kit::RtfParagraph &p) {
            for (const kit::RtfRun &run : p.runs) {
                if (run.picture)
                    pictures.append(*run.picture);
            }
        });
    QCOMPARE(pictures.size(), 2);
    // The image with alpha is expected as PNG, which keeps its transparency; the opaque photo as
    // JPEG.
    QCOMPARE(pictures[0].format, kit::RtfPicture::Format::Png);
    const QImage back = QImage::fromData(pictures[0].data);
    QCOMPARE(qAlpha(back.pixel(2, 2)), 0);
    QCOMPARE(back.pixelColor(20, 20), QColor(0, 0, 128));
    QCOMPARE(pictures[1].format, kit::RtfPicture::Format::Jpeg);
    // The photo placed 60 units wide is expected as 900 twips, 15 twips per unit.
    QCOMPARE(pictures[1].widthTwips, 60 * 15);
}

void tst_ReportPreview::saveToFileFailureIsReported()
{
    kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs> dialogs;
    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    QTemporaryDir out;
    auto preview = open();
    // The folders in this path do not exist, so the write fails and the message must name the
    // path.
    const QString path = out.filePath(QStringLiteral("no/such/folder/notes.doc"));
    dialogs->answers = {path};
    preview->btnSaveToFile->click();
    QCOMPARE(messages->shown.size(), 1);
    QVERIFY(messages->shown.front().contains(path));
    // Cancelling writes nothing and says nothing.
    preview->btnSaveToFile->click();
    QCOMPARE(messages->shown.size(), 1);
}

void tst_ReportPreview::withdrawnFormatsAreNotOffered()
{
    kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs> dialogs;
    // Called twice; the second call removes nothing more, leaving PDF and DOC, two formats.
    kit::ReportFileFormats::withdrawTextAndArchiveFormats();
    kit::ReportFileFormats::withdrawTextAndArchiveFormats();
    QCOMPARE(kit::ReportFileFormats::formats().size(), 2);
    // The format list is process-wide and shared with the tests that run later.
    kit::ReportFileFormats::withdraw(QStringLiteral("PDF"));
    auto preview = open();
    preview->btnSaveToFile->click();
    // PDF is added back before any check, so a failing comparison cannot leave it withdrawn for
    // later tests.
    kit::ReportFileFormats::add(kit::ReportFileFormats::pdf());
    // With PDF withdrawn, only DOC is offered.
    QCOMPARE(dialogs->filters.value(0), QStringLiteral("DOC Files|*.DOC"));
    QCOMPARE(kit::ReportFileFormats::formats().size(), 2);
}

void tst_ReportPreview::mailHandsTheShellAPdf()
{
    // The scripted shell records each mail it is handed.
    kit::ScopedService<kit::Shell, kit::ScriptedShell> shell;
    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    auto preview = open();
    preview->btnEmail->click();
    QCOMPARE(shell->mails.size(), 1);
    QCOMPARE(shell->mails.front().subject, QStringLiteral("Report"));
    const QString attachment = shell->mails.front().attachment;
    // The attachment is a PDF written in a folder of the preview's own, not the test's.
    QVERIFY(attachment.endsWith(QStringLiteral(".pdf")));
    QVERIFY(readFile(attachment).startsWith("%PDF"));
    QVERIFY(messages->shown.isEmpty());
    // The preview leaves the mail's folder for the mail program; the test takes it away.
    QDir(QFileInfo(attachment).absolutePath()).removeRecursively();
}

void tst_ReportPreview::mailWithoutMailProgramNamesTheFile()
{
    kit::ScopedService<kit::Shell, kit::ScriptedShell> shell;
    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    // With acceptMail false the scripted shell reports that no mail program took the mail.
    shell->acceptMail = false;
    auto preview = open();
    preview->btnEmail->click();
    QCOMPARE(messages->shown.size(), 1);
    const QString attachment = shell->mails.front().attachment;
    // The message gives the attachment's path with native separators, and the file stays on disk.
    QVERIFY(messages->shown.front().contains(QDir::toNativeSeparators(attachment)));
    QVERIFY(messages->shown.front().startsWith(QStringLiteral("No e-mail program answered.")));
    QVERIFY(QFile::exists(attachment));
    // The preview leaves the mail's folder for the mail program; the test takes it away.
    QDir(QFileInfo(attachment).absolutePath()).removeRecursively();
}

void tst_ReportPreview::printGoesThroughThePrinter()
{
    // The scripted printer records each job's page count; {3} means one job of all three pages.
    kit::ScopedService<kit::ReportPrinter, kit::ScriptedReportPrinter> printer;
    auto preview = open();
    preview->btnPrint->click();
    QCOMPARE(printer->pageCounts, QList<int>{3});
}

void tst_ReportPreview::printerPaintsTheChosenPages()
{
    QTemporaryDir out;
    // A high-resolution PDF into the temp folder, full page so drawing starts at the paper's edge,
    // matching the document's page layout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(QStringLiteral("printed.pdf")));
    printer.setPageLayout(m_doc->pageSetup.pageLayout());
    printer.setFullPage(true);
    // Prints pages 2 to 3, one-based and inclusive, as the checks below show.
    kit::DialogReportPrinter::printPages(printer, *m_doc, 2, 3);
    QProcess info;
    // With "-" as its output, pdftotext writes the text to standard output.
    info.start(QStringLiteral("pdftotext"), {out.filePath(QStringLiteral("printed.pdf")),
                                             QStringLiteral("-")});
    QVERIFY(info.waitForFinished());
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY(text.contains(QStringLiteral("Page 2 of 3")));
    QVERIFY(text.contains(QStringLiteral("Page 3 of 3")));
    QVERIFY(!text.contains(QStringLiteral("Page 1 of 3")));
    // pdftotext ends each page with a form feed, so two form feeds mean exactly two pages were
    // painted.
    QCOMPARE(text.count(u'\f'), 2);
}

void tst_ReportPreview::commandsFollowTheReportSettings()
{
    // The preview receives only the composed document, so the report is composed again to carry
    // the changed settings.
    m_report->setAllowPrintToFile(false);
    m_report->setEmailEnabled(false);
    m_doc = m_report->compose();
    auto preview = open();
    // isVisible needs the shown window from open(), which tells hidden buttons apart from ones in
    // a window not yet shown.
    QVERIFY(!preview->btnSaveToFile->isVisible());
    QVERIFY(!preview->btnEmail->isVisible());
    QVERIFY(preview->btnPrint->isVisible());
    QVERIFY(preview->edtSearch->isVisible());
}

void tst_ReportPreview::printShowsThePreviewModally()
{
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    int pages = 0;
    // The step runs when the preview is shown modally; it reads the dialog's page count as a
    // ReportPreview and returns Accepted to close it.
    screens->steps.push_back([&pages](QDialog &d) {
        pages = static_cast<ReportPreview &>(d).document().pageCount();
        return int(QDialog::Accepted);
    });
    m_report->print();
    // shown records the class name of each modal screen, here a single preview.
    QCOMPARE(screens->shown, QStringList{QStringLiteral("ReportPreview")});
    QCOMPARE(pages, 3);
}

QTEST_MAIN(tst_ReportPreview)
#include "tst_reportpreview.moc"
