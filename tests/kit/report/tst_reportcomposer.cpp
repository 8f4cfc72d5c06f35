/*
 * Tests how Report::compose lays rows of the fixture's Lines table out on pages: bands, stretching
 * texts and pictures, page breaks, groups, regions and sub-reports. Each test fills Lines with
 * SQL, builds a report, mostly through RowsReport with one detail band per row, composes it into a
 * ReportDocument and inspects the page items. Items are found by their text or by their variant
 * type, and some tests instead check the pixels that ReportPainter paints. Design sizes are given
 * in millimetres and converted with mm, and page positions are measured from the page's top left
 * corner, so expected values add the margins.
 */
#include "ReportFixture.h"

#include <FixtureText.h>

#include <kit/report/Report.h>
#include <kit/report/ReportDocument.h>
#include <kit/report/ReportLine.h>
#include <kit/report/ReportPainter.h>
#include <kit/report/ReportPicture.h>
#include <kit/report/ReportRegion.h>
#include <kit/report/ReportRichText.h>
#include <kit/report/ReportSubReport.h>
#include <kit/report/ReportUnits.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>

using kit::Report;
using kit::ReportBand;
using kit::ReportPipeline;
using kit::ReportText;

namespace {

using Band = ReportBand::Kind;
// Every pipeline here walks all the records of its query.
constexpr auto AllRecords = ReportPipeline::Traversal::AllRecords;

// Converts design millimetres into the units that page items use.
double mm(double v)
{
    return kit::reportUnitsFromMm(v);
}

// Letter, 6.35 mm margins.
const double pageHeight = mm(279.4);
const double marginTop = mm(6.35);
const double marginLeft = mm(6.35);
// The lowest y that content may reach: the page height less the bottom margin.
const double pageBottom = mm(279.4 - 6.35);

// Where find located a text: the page index and the item, or -1 and null when nothing matched.
struct Found
{
    int page = -1;
    const kit::PageItem *item = nullptr;
};

// Returns an empty rectangle for kinds without a box here, such as PageLine.
QRectF itemBounds(const kit::PageItem &item)
{
    if (const auto *t = std::get_if<kit::PageText>(&item))
        return t->bounds();
    if (const auto *r = std::get_if<kit::PageRichText>(&item))
        return r->bounds();
    if (const auto *p = std::get_if<kit::PagePicture>(&item))
        return p->rect;
    return {};
}

// Returns the first item, in page and item order, whose whole text equals text.
Found find(const kit::ReportDocument &doc, const QString &text)
{
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const kit::PageItem &item : doc.pages[size_t(p)].items) {
            if (kit::pageItemText(item) == text)
                return {p, &item};
        }
    }
    return {};
}

// Every non-empty item text in page order, which lets tests check the order in which bands
// printed.
QStringList texts(const kit::ReportDocument &doc)
{
    QStringList out;
    for (const kit::ReportPage &page : doc.pages) {
        for (const kit::PageItem &item : page.items) {
            if (!kit::pageItemText(item).isEmpty())
                out << kit::pageItemText(item);
        }
    }
    return out;
}

// Encodes a solid dark green picture of the given size in the named Qt image format.
QByteArray image(const char *format, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// Whether any dark pixel of a page painted at one pixel per report unit lies in a rectangle.
bool inked(const kit::ReportPage &page, const QSize &size, const QRectF &area)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    kit::ReportPainter::paint(painter, page);
    painter.end();
    // Only the part of the area that lies on the page image is scanned.
    const QRect r = area.toAlignedRect().intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // A gray value below 160 counts as ink on the white background.
            if (qGray(picture.pixel(x, y)) < 160)
                return true;
        }
    }
    return false;
}

// A report of one detail band per row, with the row's Name as a database text.
struct RowsReport
{
    // rows is declared, and so built, before report, and pipeline reads from it; the Name text
    // takes a 100 by 5 mm box at the band's top left.
    explicit RowsReport(ReportFixture &fixture, double detailHeight = 20)
        : rows(fixture.query())
        , report(QStringLiteral("rows"))
    {
        pipeline = report.addPipeline(QStringLiteral("Lines"), rows.get(), AllRecords);
        report.setDataPipeline(pipeline);
        detail = report.addBand(Band::Detail, QStringLiteral("detail"), detailHeight);
        name = detail->addDBText(QStringLiteral("name"), {0, 0, 100, 5}, pipeline,
                                 QStringLiteral("Name"));
    }

    std::unique_ptr<kit::Query> rows;
    Report report;
    ReportPipeline *pipeline;
    ReportBand *detail;
    ReportText *name;
};

} // namespace

class tst_ReportComposer : public QObject
{
    Q_OBJECT

private slots:
    void pageNumbers();
    void noRecordIsOneBlankPage();
    void richTextRunsOverPageBreak();
    void pictureTallerThanAPage();
    void memoBreaksBetweenLines();
    void stretchingPushesWhatLiesBelow_data();
    void stretchingPushesWhatLiesBelow();
    void emptySubReportTakesNoRoom();
    void regionMovesItsMembers();
    void autoSizeKeepsAlignment_data();
    void autoSizeKeepsAlignment();
    void textWiderThanItsBoxIsCut();
    void groupsPrintHeaderAndFooter();
    void picture_data();
    void picture();
    void line();
    void variablesCalculateBeforeTheirBand();
    void printDate();
    void plainTextInRichText();
    void twoComposesGiveTheSamePages();
};

void tst_ReportComposer::pageNumbers()
{
    ReportFixture fixture;
    QStringList rows;
    for (int i = 1; i <= 30; ++i)
        rows << QStringLiteral("('Row %1')").arg(i);
    // Thirty rows in a single insert, one 20 mm detail band each.
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name) VALUES ") + rows.join(u',')});
    RowsReport r(fixture);
    ReportBand *footer = r.report.addBand(Band::PageFooter, QStringLiteral("footer"), 10);
    ReportText *total = footer->addSystemVariable(QStringLiteral("total"), {150, 1, 50, 5},
                                                  ReportText::SystemVariable::PageNofM);
    // Right-aligned and sized to its text, the total keeps its right edge at the box's 200 mm.
    total->setAlignment(Qt::AlignRight);
    total->setAutoSize(true);
    footer->addSystemVariable(QStringLiteral("number"), {0, 1, 50, 5},
                              ReportText::SystemVariable::PageNumber);

    const auto doc = r.report.compose();
    // 256.7 mm between the margins and the footer hold 12 bands of 20 mm.
    QCOMPARE(doc->pageCount(), 3);
    const Found second = find(*doc, QStringLiteral("Page 2 of 3"));
    QCOMPARE(second.page, 1);
    const auto &t = std::get<kit::PageText>(*second.item);
    QCOMPARE(t.role, kit::PageRole::PageFooter);
    QVERIFY(t.pageCounter);
    QCOMPARE(qRound(t.bounds().right()), qRound(marginLeft + mm(200)));
    // The footer band ends at the bottom margin, so its text's top is pageBottom - 10 mm + 1 mm.
    QCOMPARE(qRound(t.box.top()), qRound(pageBottom - mm(10) + mm(1)));
    QCOMPARE(find(*doc, QStringLiteral("Page 3")).page, 2);
    // Rows 1 to 12 fill page one, so Row 13 opens page two at the top margin.
    QCOMPARE(find(*doc, QStringLiteral("Row 12")).page, 0);
    QCOMPARE(find(*doc, QStringLiteral("Row 13")).page, 1);
    QCOMPARE(find(*doc, QStringLiteral("Row 30")).page, 2);
    QCOMPARE(qRound(itemBounds(*find(*doc, QStringLiteral("Row 13")).item).top()),
             qRound(marginTop));
}

void tst_ReportComposer::noRecordIsOneBlankPage()
{
    ReportFixture fixture;
    RowsReport r(fixture);
    r.report.addBand(Band::Title, QStringLiteral("title"), 10)
        ->addLabel(QStringLiteral("t"), {0, 0, 50, 5}, QStringLiteral("Title"));
    r.report.addBand(Band::PageFooter, QStringLiteral("footer"), 10)
        ->addLabel(QStringLiteral("f"), {0, 0, 50, 5}, QStringLiteral("Footer"));
    const auto doc = r.report.compose();
    // With no rows, neither the title nor the page footer prints, yet the document still has one
    // page.
    QCOMPARE(doc->pageCount(), 1);
    QVERIFY(doc->pages.front().items.empty());
}

void tst_ReportComposer::richTextRunsOverPageBreak()
{
    ReportFixture fixture;
    const int paragraphs = 90;
    // One row whose Body is RTF of 90 numbered paragraphs, too tall for one page.
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name, Body) VALUES ('one', %1)")
                     .arg(velmora::test::sqlText(
                         QString::fromLatin1(
                             ReportFixture::paragraphsRtf("Paragraph", paragraphs))))});
    RowsReport r(fixture, 30);
    // The body box is 10 mm tall in the design but stretches to fit its text.
    r.detail->addDBRichText(QStringLiteral("body"), {10, 5, 150, 10}, r.pipeline,
                            QStringLiteral("Body"))
        ->setStretch(true);
    r.detail->object(QStringLiteral("body"))->setBottomOffset(3.2);
    r.detail->addLabel(QStringLiteral("after"), {0, 20, 50, 5}, QStringLiteral("After"));

    const auto doc = r.report.compose();
    QVERIFY(doc->pageCount() >= 2);
    std::vector<const kit::PageRichText *> slices;
    for (const kit::ReportPage &page : doc->pages) {
        for (const kit::PageItem &item : page.items) {
            if (const auto *s = std::get_if<kit::PageRichText>(&item))
                slices.push_back(s);
        }
    }
    // Each page holds exactly one slice of the body.
    QCOMPARE(int(slices.size()), doc->pageCount());
    QStringList joined;
    for (size_t i = 0; i < slices.size(); ++i) {
        // Each later slice is a continuation: it starts at the text y where the previous slice
        // ended and prints at the top margin.
        QCOMPARE(slices[i]->continuation, i > 0);
        if (i > 0) {
            QCOMPARE(slices[i]->top, slices[i - 1]->bottom);
            QCOMPARE(slices[i]->origin.y(), marginTop);
        }
        // No slice runs below the bottom margin.
        QVERIFY(slices[i]->origin.y() + slices[i]->bottom - slices[i]->top <= pageBottom + 0.01);
        joined << slices[i]->text();
    }
    // Only whole lines: every paragraph is on exactly one page.
    QStringList expected;
    for (int i = 1; i <= paragraphs; ++i)
        expected << QStringLiteral("Paragraph %1").arg(i);
    QCOMPARE(joined.join(u'\n').split(u'\n'), expected);
    // The first slice starts at the box's design position, 10 mm across and 5 mm down in the band.
    QCOMPARE(slices.front()->origin.x(), marginLeft + mm(10));
    QCOMPARE(slices.front()->origin.y(), marginTop + mm(5));

    // The label keeps its design distance below the stretched text (5 mm, more than 3.2).
    const Found after = find(*doc, QStringLiteral("After"));
    QCOMPARE(after.page, doc->pageCount() - 1);
    const kit::PageRichText *last = slices.back();
    QCOMPARE(qRound(std::get<kit::PageText>(*after.item).box.top()),
             qRound(last->origin.y() + last->bottom - last->top + mm(5)));
}

// A picture pasted into a text, wider than the box and taller than a page, prints within the
// box and above the page footer, page after page, and the text after it follows.
void tst_ReportComposer::pictureTallerThanAPage()
{
    const QByteArray png = image("PNG", 30, 20);
    // Shown 31 x 21 inches: three times as wide as the box, twice as tall as a page.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 Before\\par"
                           "\\pard\\f0\\fs24 Photo of the sink:{\\pict\\pngblip\\picwgoal45000"
                           "\\pichgoal30000 "
                           + png.toHex() + "}\\par\\pard\\f0\\fs24 After\\par}";
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name, Body) VALUES ('one', %1)")
                     .arg(velmora::test::sqlText(QString::fromLatin1(rtf)))});
    RowsReport r(fixture, 30);
    r.detail->addDBRichText(QStringLiteral("body"), {10, 5, 150, 10}, r.pipeline,
                            QStringLiteral("Body"))
        ->setStretch(true);
    ReportBand *footer = r.report.addBand(Band::PageFooter, QStringLiteral("footer"), 10);
    footer->addLabel(QStringLiteral("foot"), {0, 1, 50, 5}, QStringLiteral("Footer"));

    const auto doc = r.report.compose();
    // The bottom of the space above the 10 mm page footer.
    const double contentBottom = pageBottom - mm(10);
    // The right edge of the rich text box: margin, then 10 mm offset, then 150 mm width.
    const double boxRight = marginLeft + mm(10) + mm(150);
    // A Letter page, 215.9 mm wide, at one pixel per report unit.
    const QSize size(qCeil(mm(215.9)), qCeil(pageHeight));
    QStringList shown;
    for (const kit::ReportPage &page : doc->pages) {
        for (const kit::PageItem &item : page.items) {
            const auto *slice = std::get_if<kit::PageRichText>(&item);
            if (!slice)
                continue;
            // Every slice stays above the footer and within the box's right edge.
            QVERIFY(slice->origin.y() + slice->bottom - slice->top <= contentBottom + 0.01);
            QVERIFY(slice->bounds().right() <= boxRight + 0.01);
            if (!slice->text().isEmpty())
                shown << slice->text();
        }
        // The pixels confirm it: nothing is inked right of the box, and nothing in the footer from
        // 20 mm in, past the short Footer label.
        QVERIFY(!inked(page, size, QRectF(boxRight + 2, marginTop, mm(30), contentBottom)));
        QVERIFY(!inked(page, size, QRectF(marginLeft + mm(20), contentBottom + 1, mm(100),
                                          mm(10))));
    }
    // The text before and after the picture both print, in that order.
    QCOMPARE(shown.first(), QStringLiteral("Before"));
    QCOMPARE(shown.last(), QStringLiteral("After"));
    QVERIFY(doc->pageCount() >= 3);
}

void tst_ReportComposer::memoBreaksBetweenLines()
{
    ReportFixture fixture;
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name, Body) VALUES ('one', %1)")
                     .arg(velmora::test::sqlText(lines.join(u'\n')))});
    RowsReport r(fixture);
    ReportText *memo = r.detail->addDBMemo(QStringLiteral("memo"), {20, 6, 100, 5}, r.pipeline,
                                           QStringLiteral("Body"));
    // At 14 points, the 80 lines need more than one page.
    memo->setFont(QFont(QStringLiteral("Arial"), 14));
    const auto doc = r.report.compose();
    // The memo splits into one text item per page.
    QCOMPARE(doc->pageCount(), 2);
    QStringList printed;
    for (const kit::ReportPage &page : doc->pages) {
        for (const kit::PageItem &item : page.items) {
            const auto *t = std::get_if<kit::PageText>(&item);
            if (t && t->layout->text().startsWith(QStringLiteral("Line")))
                printed << t->text();
        }
    }
    QCOMPARE(printed.size(), 2);
    // Within an item, lines are joined by line separators; splitting both items on them gives back
    // every line once and in order, so the break fell between lines.
    QCOMPARE(printed.join(QChar::LineSeparator).split(QChar::LineSeparator), lines);
}

void tst_ReportComposer::stretchingPushesWhatLiesBelow_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("gap");
    // gap is the expected space between the memo's printed bottom and the label: the 3 mm design
    // gap (the memo ends at 11 mm, the label starts at 14), or the bottom offset when that is
    // larger.
    QTest::newRow("one line, design gap") << 1 << 0.0 << 3.0;
    QTest::newRow("five lines, design gap") << 5 << 0.0 << 3.0;
    QTest::newRow("bottom offset beyond the design gap") << 5 << 8.0 << 8.0;
}

void tst_ReportComposer::stretchingPushesWhatLiesBelow()
{
    QFETCH(int, lines);
    QFETCH(double, offset);
    QFETCH(double, gap);
    ReportFixture fixture;
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("word %1").arg(i);
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name, Body) VALUES ('one', %1)")
                     .arg(velmora::test::sqlText(text.join(u'\n')))});
    RowsReport r(fixture);
    ReportText *memo = r.detail->addDBMemo(QStringLiteral("memo"), {0, 6, 100, 5}, r.pipeline,
                                           QStringLiteral("Body"));
    memo->setBottomOffset(offset);
    r.detail->addLabel(QStringLiteral("below"), {0, 14, 50, 5}, QStringLiteral("Below"));
    const auto doc = r.report.compose();
    const auto &printed = std::get<kit::PageText>(
        *find(*doc, text.join(QChar::LineSeparator)).item);
    // Each newline in Body gives the printed memo one more line.
    QCOMPARE(printed.layout->lineCount(), lines);
    const auto &below = std::get<kit::PageText>(*find(*doc, QStringLiteral("Below")).item);
    // The label moves down by as much as the memo grew; with offset 8 it sits 8 mm below the memo
    // instead of 3.
    QCOMPARE(below.box.top(), marginTop + mm(6) + printed.box.height() + mm(gap));
}

void tst_ReportComposer::emptySubReportTakesNoRoom()
{
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Grp, Name) VALUES (1, 'one')")});
    RowsReport r(fixture);
    // No row has Grp 2, so this query feeds the sub-report nothing.
    auto empty = fixture.query(QStringLiteral("SELECT * FROM Lines WHERE Grp = 2"));
    auto *sub = r.detail->addSubReport(QStringLiteral("sub"), {0, 6, 200, 5});
    sub->setBottomOffset(3.2);
    auto *childPipeline = r.report.addPipeline(QStringLiteral("none"), empty.get(), AllRecords);
    sub->childReport()->setDataPipeline(childPipeline);
    sub->childReport()->addBand(Band::Detail, QStringLiteral("d"), 10)
        ->addLabel(QStringLiteral("never"), {0, 0, 50, 5}, QStringLiteral("Never"));
    // The sub-report box spans 6 to 11 mm and the label stands at 13 mm, 2 mm below it.
    r.detail->addLabel(QStringLiteral("below"), {0, 13, 50, 5}, QStringLiteral("Below"));
    const auto doc = r.report.compose();
    QVERIFY(!find(*doc, QStringLiteral("Never")).item);
    const auto &below = std::get<kit::PageText>(*find(*doc, QStringLiteral("Below")).item);
    // Design gap 2 mm below the sub-report's top; no bottom offset for what printed nothing.
    QCOMPARE(qRound(below.box.top()), qRound(marginTop + mm(6) + mm(2)));
}

void tst_ReportComposer::regionMovesItsMembers()
{
    ReportFixture fixture;
    // Four lines in Body make the memo grow, and region first grows with it.
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name, Body) VALUES ('one', 'a\nb\nc\nd')")});
    RowsReport r(fixture);
    // Region first spans 6 to 16 mm, and the memo inside it spans 7 to 12.
    auto *first = r.detail->addRegion(QStringLiteral("first"), {0, 6, 200, 10});
    ReportText *memo = r.detail->addDBMemo(QStringLiteral("memo"), {0, 7, 100, 5}, r.pipeline,
                                           QStringLiteral("Body"));
    first->add(memo);
    // Region second starts at 20 mm, 4 mm below the first region, and its label stands at 22.
    auto *second = r.detail->addRegion(QStringLiteral("second"), {0, 20, 200, 10});
    ReportText *label = r.detail->addLabel(QStringLiteral("label"), {80, 22, 50, 5},
                                           QStringLiteral("Inside"));
    second->add(label);
    const auto doc = r.report.compose();
    const auto &memoText = std::get<kit::PageText>(
        *find(*doc, QStringLiteral("a\u2028b\u2028c\u2028d")).item);
    const auto &inside = std::get<kit::PageText>(*find(*doc, QStringLiteral("Inside")).item);
    // Region one: 1 mm above the memo and its 4 mm of free space below it; then 4 mm to
    // region two, whose label stands 2 mm inside it.
    QCOMPARE(inside.box.top(),
             marginTop + mm(7) + memoText.box.height() + mm(4) + mm(4) + mm(2));
    // Moving a region shifts its members down but never sideways.
    QCOMPARE(qRound(inside.box.left()), qRound(marginLeft + mm(80)));
}

void tst_ReportComposer::autoSizeKeepsAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("centre") << int(Qt::AlignHCenter);
    QTest::newRow("right") << int(Qt::AlignRight);
}

void tst_ReportComposer::autoSizeKeepsAlignment()
{
    QFETCH(int, alignment);
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name) VALUES ('one')")});
    RowsReport r(fixture);
    // A 14.8 mm box, much narrower than its text.
    ReportText *label = r.detail->addLabel(QStringLiteral("l"), {100, 6, 14.8, 4},
                                           QStringLiteral("A rather longer text than its box"));
    // Auto size widens the box to fit one line, and the alignment decides what stays put: the left
    // edge, the centre at 7.4 mm or the right edge at 14.8 mm.
    label->setAutoSize(true);
    label->setAlignment(Qt::Alignment(alignment));
    const auto doc = r.report.compose();
    const auto &t = std::get<kit::PageText>(
        *find(*doc, QStringLiteral("A rather longer text than its box")).item);
    QVERIFY(t.bounds().width() > mm(30));
    QCOMPARE(t.layout->lineCount(), 1);
    const double boxLeft = marginLeft + mm(100);
    if (alignment == Qt::AlignLeft)
        QCOMPARE(qRound(t.bounds().left()), qRound(boxLeft));
    else if (alignment == Qt::AlignHCenter)
        QCOMPARE(qRound(t.bounds().center().x()), qRound(boxLeft + mm(7.4)));
    else
        QCOMPARE(qRound(t.bounds().right()), qRound(boxLeft + mm(14.8)));
}

// A text of fixed size prints within its box, so that a long name does not run over the label
// beside it; a text sized to its text prints whole.
void tst_ReportComposer::textWiderThanItsBoxIsCut()
{
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name) VALUES ('%1')")
                     .arg(QStringLiteral("Wide ").repeated(30))});
    RowsReport r(fixture);
    // The Name box is narrowed to 40 mm, while its text is "Wide " thirty times.
    r.name->setGeometry({0, 0, 40, 5});
    ReportText *sized = r.detail->addLabel(QStringLiteral("sized"), {0, 8, 20, 5},
                                           QStringLiteral("Wide ").repeated(10));
    sized->setAutoSize(true);
    const auto doc = r.report.compose();
    const QSize size(qCeil(mm(215.9)), qCeil(pageHeight));
    const kit::ReportPage &page = doc->pages.front();
    const double boxRight = marginLeft + mm(40);
    // Ink lies inside the 40 mm box, and none lies in the 60 mm just past its right edge.
    QVERIFY(inked(page, size, QRectF(marginLeft, marginTop, mm(40), mm(5))));
    QVERIFY(!inked(page, size, QRectF(boxRight + 1, marginTop, mm(60), mm(5))));
    // The auto-sized label is inked beyond its 20 mm design width.
    QVERIFY(inked(page, size, QRectF(marginLeft + mm(20) + 1, marginTop + mm(8), mm(20), mm(5))));
}

void tst_ReportComposer::groupsPrintHeaderAndFooter()
{
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Grp, Name) VALUES (1, 'a'), (1, 'b'), "
                                "(2, 'c')")});
    RowsReport r(fixture, 6);
    // The group breaks on Grp: its header prints the group's Grp, and its footer prints end after
    // the group's last row.
    kit::ReportGroup *group = r.report.addGroup(QStringLiteral("g"), QStringLiteral("Grp"));
    group->addHeaderBand(QStringLiteral("h"), 6)
        ->addDBText(QStringLiteral("hg"), {0, 0, 50, 5}, r.pipeline, QStringLiteral("Grp"));
    group->addFooterBand(QStringLiteral("f"), 6)
        ->addLabel(QStringLiteral("fl"), {0, 0, 50, 5}, QStringLiteral("end"));
    r.report.addBand(Band::Summary, QStringLiteral("s"), 6)
        ->addLabel(QStringLiteral("sl"), {0, 0, 50, 5}, QStringLiteral("summary"));
    const auto doc = r.report.compose();
    // Group 1 holds a and b, group 2 holds c, and the summary prints once at the end.
    QCOMPARE(texts(*doc), (QStringList{"1", "a", "b", "end", "2", "c", "end", "summary"}));
}

void tst_ReportComposer::picture_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("graphicType");
    QTest::addColumn<bool>("printed");
    QTest::newRow("JPEG read as JPEG") << QByteArray("JPEG") << QByteArray("JPEG") << true;
    // An empty graphic type leaves the format to be told from the bytes.
    QTest::newRow("PNG told from its bytes") << QByteArray("PNG") << QByteArray() << true;
    // A graphic type that does not match the bytes prints no picture at all.
    QTest::newRow("PNG read as JPEG") << QByteArray("PNG") << QByteArray("JPEG") << false;
}

void tst_ReportComposer::picture()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, graphicType);
    QFETCH(bool, printed);
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name, Picture) VALUES ('one', %1)")
                     .arg(velmora::test::sqlBlob(image(format.constData(), 400, 200)))});
    RowsReport r(fixture, 60);
    kit::ReportPicture *p = r.detail->addDBImage(QStringLiteral("p"), {10, 6, 50, 50}, r.pipeline,
                                                 QStringLiteral("Picture"));
    p->setGraphicType(graphicType);
    const auto doc = r.report.compose();
    const kit::PagePicture *found = nullptr;
    for (const kit::PageItem &item : doc->pages.front().items) {
        if (const auto *pic = std::get_if<kit::PagePicture>(&item))
            found = pic;
    }
    QCOMPARE(found != nullptr, printed);
    if (!found)
        return;
    // Scaled to the box's width, aspect kept, centred in the box.
    QCOMPARE(qRound(found->rect.width()), qRound(mm(50)));
    // For example, 400 by 200 pixels in a 50 mm square come out 50 by 25 mm, with their middle at
    // the box's middle, 6 + 25 mm down.
    QCOMPARE(qRound(found->rect.height()), qRound(mm(25)));
    QCOMPARE(qRound(found->rect.center().y()), qRound(marginTop + mm(6 + 25)));
    QCOMPARE(qRound(found->rect.left()), qRound(marginLeft + mm(10)));
}

void tst_ReportComposer::line()
{
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name) VALUES ('one')")});
    RowsReport r(fixture);
    kit::ReportLine *rule = r.detail->addLine(QStringLiteral("rule"), {0, 8, 200, 4});
    rule->setColor(QColor(0, 0, 128));
    // A weight of 1.5 prints as a width of 2.0.
    rule->setWeight(1.5);
    const auto doc = r.report.compose();
    const kit::PageLine *found = nullptr;
    for (const kit::PageItem &item : doc->pages.front().items) {
        if (const auto *l = std::get_if<kit::PageLine>(&item))
            found = l;
    }
    QVERIFY(found);
    QCOMPARE(found->color, QColor(0, 0, 128));
    QCOMPARE(found->width, 2.0);
    QCOMPARE(found->line.y1(), found->line.y2());
    // The line is horizontal and 1.0 below the box's top, half the printed width, and runs the
    // box's 200 mm.
    QCOMPARE(found->line.y1(), marginTop + mm(8) + 1.0);
    QCOMPARE(qRound(found->line.length()), qRound(mm(200)));
}

void tst_ReportComposer::variablesCalculateBeforeTheirBand()
{
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name) VALUES ('a'), ('b')")});
    RowsReport r(fixture);
    ReportText *hidden = r.detail->addVariable(QStringLiteral("hidden"), {0, 10, 10, 4});
    // The hidden variable prints nothing but still gets an onCalc call for each row.
    hidden->setVisible(false);
    ReportText *shown = r.detail->addVariable(QStringLiteral("shown"), {20, 10, 50, 4});
    QStringList calls;
    // onCalc reads the pipeline's current row, so Name shows which row each call came for.
    hidden->onCalc = [&](QVariant &) { calls << r.pipeline->text(QStringLiteral("Name")); };
    shown->onCalc = [&](QVariant &value) {
        value = QStringLiteral("calc ") + r.pipeline->text(QStringLiteral("Name"));
    };
    const auto doc = r.report.compose();
    // Each variable calculates when its band prints, with the pipeline on that band's row.
    QCOMPARE(calls, (QStringList{"a", "b"}));
    QCOMPARE(texts(*doc), (QStringList{"a", "calc a", "b", "calc b"}));
}

void tst_ReportComposer::printDate()
{
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name) VALUES ('a')")});
    RowsReport r(fixture);
    r.detail->addSystemVariable(QStringLiteral("date"), {0, 10, 50, 4},
                                ReportText::SystemVariable::PrintDate);
    const QDateTime when(QDate(2011, 3, 5), QTime(14, 30));
    // A fixed print date; the expected text is that date in the system locale's short format.
    r.report.setPrintDateTime(when);
    const auto doc = r.report.compose();
    QVERIFY(find(*doc, QLocale::system().toString(when.date(), QLocale::ShortFormat)).item);
}

void tst_ReportComposer::plainTextInRichText()
{
    ReportFixture fixture;
    // Body holds plain text, not RTF, and the rich text item prints it unchanged.
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name, Body) VALUES ('one', "
                                "'Cooling Foods')")});
    RowsReport r(fixture);
    r.detail->addDBRichText(QStringLiteral("rich"), {0, 10, 100, 6}, r.pipeline,
                            QStringLiteral("Body"))
        ->setStretch(true);
    const auto doc = r.report.compose();
    const Found found = find(*doc, QStringLiteral("Cooling Foods"));
    QVERIFY(found.item);
    QVERIFY(std::holds_alternative<kit::PageRichText>(*found.item));
}

void tst_ReportComposer::twoComposesGiveTheSamePages()
{
    ReportFixture fixture;
    fixture.sql({QStringLiteral("INSERT INTO Lines (Name, Body, Picture) VALUES ('one', %1, %2)")
                     .arg(velmora::test::sqlText(QString::fromLatin1(
                              ReportFixture::paragraphsRtf("Paragraph", 70))),
                          velmora::test::sqlBlob(image("JPEG", 40, 30)))});
    RowsReport r(fixture);
    r.detail->addDBRichText(QStringLiteral("body"), {10, 5, 150, 10}, r.pipeline,
                            QStringLiteral("Body"))
        ->setStretch(true);
    r.detail->addDBImage(QStringLiteral("p"), {170, 0, 20, 20}, r.pipeline,
                         QStringLiteral("Picture"));
    r.report.addBand(Band::PageFooter, QStringLiteral("footer"), 8)
        ->addSystemVariable(QStringLiteral("n"), {0, 0, 50, 5},
                            ReportText::SystemVariable::PageNofM);
    // The print date is fixed, so only the composing itself could make the pages differ.
    r.report.setPrintDateTime(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    const auto first = r.report.compose();
    // The second compose runs on a report that has already walked its rows once; describe gives a
    // text of each page that the loop compares.
    const auto second = r.report.compose();
    QVERIFY(first->pageCount() > 1);
    QCOMPARE(second->pageCount(), first->pageCount());
    for (int p = 0; p < first->pageCount(); ++p)
        QCOMPARE(second->pages[size_t(p)].describe(), first->pages[size_t(p)].describe());
}

QTEST_MAIN(tst_ReportComposer)
#include "tst_reportcomposer.moc"
