/*
 * Prints SOPs through the SOP report's Print button and inspects the ReportDocument the preview
 * receives: positions and fonts of the title band, address block and footer, which step texts
 * print, page numbering, rich text flowing across page breaks, repeat prints, and how table ranges
 * and queries are undone after success or an exception. It also checks the PDF writer with
 * pdftotext and pdffonts, and the DOC export read back as RTF. init builds the fixture, scripted
 * message and modal-screen services, a connected TData set as the global Data, and the report with
 * a fixed print time; cleanup tears these down in reverse order. print() moves to an SOP, queues a
 * screen step that copies the preview's document, then clicks Print.
 */
#include "SOPReportFixture.h"

#include <authoring/SOPReport.h>
#include <data/SOPData.h>
#include <kit/report/ReportDocument.h>
#include <kit/report/ReportPdfWriter.h>
#include <kit/report/ReportPreview.h>
#include <kit/report/ReportPicture.h>
#include <kit/report/ReportRichText.h>
#include <kit/report/ReportSubReport.h>
#include <kit/report/ReportUnits.h>
#include <kit/rtf/RtfReader.h>
#include <kit/rtf/RtfText.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/services/ScriptedModalScreens.h>

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <memory>

using kit::PageItem;
using kit::PageRichText;
using kit::PageText;
using kit::ReportDocument;

namespace {

// Converts millimetres to report units, the units item positions are compared in.
double mm(double v)
{
    return kit::reportUnitsFromMm(v);
}

// Both page margins are 6.35 mm; every expected position adds them.
const double marginTop = mm(6.35);
const double marginLeft = mm(6.35);

// The texts of the document in print order, page by page.
QStringList texts(const ReportDocument &doc, kit::PageRole role = kit::PageRole::Body)
{
    QStringList out;
    for (const kit::ReportPage &page : doc.pages) {
        for (const PageItem &item : page.items) {
            // Items of other roles, and items with empty text, are skipped, so blank fields leave
            // no entry in the list.
            const bool match = kit::pageItemRole(item) == role;
            if (match && !kit::pageItemText(item).isEmpty())
                out << kit::pageItemText(item);
        }
    }
    return out;
}

// First PageText on any page whose text equals text, searching pages in order; page receives its
// zero-based index. Rich text and pictures are not searched, and null means no match.
const PageText *textItem(const ReportDocument &doc, const QString &text, int *page = nullptr)
{
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const PageItem &item : doc.pages[size_t(p)].items) {
            const auto *t = std::get_if<PageText>(&item);
            if (t && t->text() == text) {
                if (page)
                    *page = p;
                return t;
            }
        }
    }
    return nullptr;
}

// Splits on runs of whitespace and sorts, so PDF extraction and document text compare by their
// words alone, whatever line breaks or order pdftotext produces.
QStringList words(const QString &text)
{
    QStringList w = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    w.sort();
    return w;
}

// Standard output of the program, or an empty string when it fails to finish within 30 seconds or
// exits non-zero.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class tst_SOPReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void previewSettings();
    void titleBand();
    void addressBlock_data();
    void addressBlock();
    void fontRule_data();
    void fontRule();
    void roundedFontSize_data();
    void roundedFontSize();
    void printWordingOfTheFirstFoodCodeRow();
    void textStepPrintsOnlyItsResult();
    void listStepPrintsInstructionAndItems();
    void verificationPrintsTheFirstVerificationStep();
    void sopWithoutSteps();
    void noRecordIsOneBlankPage();
    void footer();
    void footerTextsKeepApart_data();
    void titleLinesKeepApart_data();
    void titleLinesKeepApart();
    void footerTextsKeepApart();
    void pageNofM();
    void richTextRunsOverPageBreak();
    void twoPrintsGiveTheSameDocument();
    void graphicTypeReachesEveryDepth();
    void errorWhileBuildingUndoesRangesAndQueries();
    void pdfHoldsThePagesWithEmbeddedFonts();
    void printToFileWritesPdfAndDoc();

private:
    // Prints SOP sopId through "Print SOP" and hands back the previewed document.
    ReportDocument print(int sopId);
    void moveToSop(int sopId);

    // Created in init and released in cleanup; m_data backs the global Data pointer for the
    // duration of one test.
    std::unique_ptr<SOPReportFixture> m_fixture;
    std::unique_ptr<TData> m_data;
    std::unique_ptr<SOPReport> m_report;
    // Held by pointer so init and cleanup decide when each scripted service begins and ends.
    std::unique_ptr<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::unique_ptr<kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens>> m_screens;
};

void tst_SOPReport::init()
{
    m_fixture = std::make_unique<SOPReportFixture>();
    // The services are in place before TData and the report are built, so anything shown while
    // connecting or constructing goes to the scripted ones.
    m_messages = std::make_unique<kit::ScopedService<kit::Messages, kit::ScriptedMessages>>();
    m_screens = std::make_unique<
        kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens>>();
    m_data = std::make_unique<TData>();
    Data = m_data.get();
    QVERIFY(Data->ConnectNexus());
    m_report = std::make_unique<SOPReport>();
    // A fixed print time makes the footer date predictable; footer() formats the same date to
    // compare.
    m_report->ppSOPReport->setPrintDateTime(QDateTime(QDate(2024, 6, 7), QTime(9, 30)));
}

void tst_SOPReport::cleanup()
{
    // Report first, then Data cleared before its owner goes, then the services and the fixture:
    // the reverse of init.
    m_report.reset();
    Data = nullptr;
    m_data.reset();
    m_screens.reset();
    m_messages.reset();
    m_fixture.reset();
}

void tst_SOPReport::moveToSop(int sopId)
{
    // Walks the listing from its first record until SOPId matches or eof; the QCOMPARE fails the
    // test when no record matches.
    kit::Table *sops = Data->tblSOPListing;
    sops->first();
    while (sops->fieldByName(QStringLiteral("SOPId"))->asInteger() != sopId && !sops->eof())
        sops->next();
    QCOMPARE(sops->fieldByName(QStringLiteral("SOPId"))->asInteger(), sopId);
}

ReportDocument tst_SOPReport::print(int sopId)
{
    moveToSop(sopId);
    // The queued step receives the preview dialog, copies its document and accepts it; shown stays
    // default-constructed if no preview opens.
    ReportDocument shown;
    (*m_screens)->steps.push_back([&shown](QDialog &d) {
        shown = static_cast<kit::ReportPreview &>(d).document();
        return int(QDialog::Accepted);
    });
    m_report->btnPrintClick();
    return shown;
}

void tst_SOPReport::previewSettings()
{
    const ReportDocument doc = print(1);
    // Exactly one modal screen was shown, the preview.
    QCOMPARE((*m_screens)->shown, QStringList{QStringLiteral("ReportPreview")});
    QVERIFY(doc.allowPrintToFile);
    QVERIFY(doc.emailEnabled);
    QVERIFY(doc.textSearch);
    QCOMPARE(doc.preselectedFileFormat, QStringLiteral("DOC"));
    QCOMPARE(doc.title, QStringLiteral("Report"));
    QCOMPARE(doc.pageSize().toSize(), QSize(816, 1056));
    // Afterwards: the tables unranged on the SOP the print left, the queries closed.
    QVERIFY(!Data->tblSOPSteps->hasRange());
    QVERIFY(!Data->tblFoodCode->hasRange());
    QVERIFY(!Data->sqlSOPDataVerification->isActive());
    QVERIFY(!Data->sqlSOPDataNonVer->isActive());
    QVERIFY(!Data->sqlSelectedLists->isActive());
    QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), 1);
    // Unranged, the steps table holds every step in the fixture: the four fixed ones plus
    // sopLongSteps.
    QCOMPARE(Data->tblSOPSteps->recordCount(), 4 + SOPReportFixture::sopLongSteps);
}

void tst_SOPReport::titleBand()
{
    const ReportDocument doc = print(1);
    const PageText *name = textItem(doc, QStringLiteral("Harbor Street Cafe"));
    QVERIFY(name);
    // The name box starts 31 mm in and is 155 mm wide with centred text, so the text's centre lies
    // 31 + 77.5 mm from the left margin, within one unit.
    QCOMPARE(name->box.top(), marginTop);
    QCOMPARE(name->box.left(), marginLeft + mm(31.0));
    QCOMPARE(name->box.width(), mm(155.0));
    QCOMPARE(name->alignment, Qt::Alignment(Qt::AlignHCenter));
    QVERIFY(std::abs(name->bounds().center().x() - (marginLeft + mm(31.0 + 77.5))) < 1);
    // The last picture on the first page is taken as the logo.
    const kit::PagePicture *logo = nullptr;
    for (const PageItem &item : doc.pages.front().items) {
        if (const auto *p = std::get_if<kit::PagePicture>(&item))
            logo = p;
    }
    QVERIFY(logo);
    // 240 x 120 into 24.1 x 26.2 mm: the full width, centred in height.
    QCOMPARE(qRound(logo->rect.width()), qRound(mm(24.1)));
    QCOMPARE(qRound(logo->rect.height()), qRound(mm(24.1) / 2));
    QCOMPARE(qRound(logo->rect.center().y()), qRound(marginTop + mm(13.1)));
    // The detail band follows the 27.5 mm title band.
    QCOMPARE(textItem(doc, QStringLiteral("Washing Hands"))->box.top(),
             marginTop + mm(27.5) + mm(0.5));
}

void tst_SOPReport::addressBlock_data()
{
    // update is the SET clause applied to Facility, empty for none. lines are the four address
    // slots in print order, an empty entry meaning that slot prints nothing. A NULL second line
    // moves city and phone up a slot, a single blank still counts as a line, and a NULL city still
    // prints its comma.
    QTest::addColumn<QString>("update");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("with a second address line")
        << QString() << QStringList{"12 Harbor Street", "Suite 4", "Portland, ME 04101",
                                    "(207) 555-0142"};
    QTest::newRow("without a second address line")
        << "Address2 = NULL" << QStringList{"12 Harbor Street", "Portland, ME 04101",
                                            "(207) 555-0142", ""};
    QTest::newRow("without a city")
        << "Address2 = '', City = NULL" << QStringList{"12 Harbor Street", ", ME 04101",
                                                       "(207) 555-0142", ""};
    QTest::newRow("a second line of blanks counts")
        << "Address2 = ' '" << QStringList{"12 Harbor Street", " ", "Portland, ME 04101",
                                           "(207) 555-0142"};
}

void tst_SOPReport::addressBlock()
{
    QFETCH(QString, update);
    QFETCH(QStringList, lines);
    if (!update.isEmpty())
        m_fixture->sql({QStringLiteral("UPDATE Facility SET ") + update});
    Data->tblFacility->refresh();
    const ReportDocument doc = print(1);
    // Expected tops in mm below the margin and text centres in mm from the left margin, one per
    // slot.
    const double tops[] = {6.9, 11.6, 16.1, 20.9};
    const double centres[] = {101.8 + 7.4, 101.9 + 7.4, 101.9 + 7.4, 101.9 + 7.4};
    for (int i = 0; i < 4; ++i) {
        const PageText *line = lines[i].isEmpty() ? nullptr : textItem(doc, lines[i]);
        if (lines[i].isEmpty())
            continue;
        QVERIFY2(line, qPrintable(lines[i]));
        QCOMPARE(line->box.top(), marginTop + mm(tops[i]));
        QVERIFY(std::abs(line->bounds().center().x() - (marginLeft + mm(centres[i]))) < 1);
    }
    // Nothing prints for an empty line: the title band holds the logo, the name and the lines.
    int items = 0;
    for (const PageItem &item : doc.pages.front().items) {
        const auto *t = std::get_if<PageText>(&item);
        // Counts texts that start above the 27.5 mm title band: the name plus each non-empty line.
        // The logo is a picture, not a PageText, so it is not counted.
        if (t && t->box.top() < marginTop + mm(27.5))
            ++items;
    }
    QCOMPARE(items, 1 + int(lines.size() - lines.count(QString())));
}

void tst_SOPReport::fontRule_data()
{
    // face and size go into Facility.SystemFont and FontSize, NULL when empty; the rest are
    // expectations. Sizes round to whole points, 10.5 to 10 and 11.5 to 12. An empty face keeps
    // each text's design face; an empty size keeps the design sizes, which are 12 for name and
    // items and 10 for the footer.
    QTest::addColumn<QString>("face");
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QString>("nameFace");
    QTest::addColumn<int>("nameSize");
    QTest::addColumn<QString>("headingFace");
    QTest::addColumn<int>("itemSize");
    QTest::addColumn<int>("footerSize");
    QTest::newRow("10.5 prints at 10") << "Liberation Serif" << QVariant(10.5)
                                       << "Liberation Serif" << 10 << "Liberation Serif" << 10
                                       << 10;
    QTest::newRow("11.5 prints at 12") << "Liberation Serif" << QVariant(11.5)
                                       << "Liberation Serif" << 12 << "Liberation Serif" << 12
                                       << 12;
    QTest::newRow("empty name keeps the design faces") << "" << QVariant(12) << "Comic Sans MS"
                                                       << 12 << "Calibri" << 12 << 12;
    QTest::newRow("empty size keeps the design sizes") << "Liberation Serif" << QVariant()
                                                       << "Liberation Serif" << 12
                                                       << "Liberation Serif" << 12 << 10;
}

void tst_SOPReport::fontRule()
{
    QFETCH(QString, face);
    QFETCH(QVariant, size);
    QFETCH(QString, nameFace);
    QFETCH(int, nameSize);
    QFETCH(QString, headingFace);
    QFETCH(int, itemSize);
    QFETCH(int, footerSize);
    // The face is quoted for SQL; NULL and the size go in unquoted.
    m_fixture->sql({QStringLiteral("UPDATE Facility SET SystemFont = %1, FontSize = %2")
                        .arg(face.isEmpty() ? QStringLiteral("NULL") : u'\'' + face + u'\'',
                             size.isNull() ? QStringLiteral("NULL") : size.toString())});
    Data->tblFacility->refresh();
    const ReportDocument doc = print(1);
    QVERIFY((*m_messages)->shown.isEmpty());
    // Font of the first text item with that text, or a default QFont when none exists, so a
    // missing text fails on the comparison rather than crashing.
    auto fontOf = [&doc](const QString &text) {
        const PageText *t = textItem(doc, text);
        return t ? t->layout->font() : QFont();
    };
    QCOMPARE(fontOf(QStringLiteral("Harbor Street Cafe")).family(), nameFace);
    QCOMPARE(fontOf(QStringLiteral("Harbor Street Cafe")).pointSize(), nameSize);
    QVERIFY(fontOf(QStringLiteral("Harbor Street Cafe")).bold());
    QCOMPARE(fontOf(QStringLiteral("Standard Operating Procedure")).family(), headingFace);
    QCOMPARE(fontOf(QStringLiteral("Kitchen sink")).pointSize(), itemSize);
    // With no facility face, item text falls back to Arial.
    QCOMPARE(fontOf(QStringLiteral("Kitchen sink")).family(),
             face.isEmpty() ? QStringLiteral("Arial") : face);
    QCOMPARE(fontOf(QStringLiteral("Portland, ME 04101")).pointSize(), footerSize);
    QCOMPARE(fontOf(QStringLiteral("Created By:")).pointSize(), footerSize);
    QCOMPARE(fontOf(QStringLiteral("Page 1 of 1")).pointSize(), footerSize);
    QCOMPARE(fontOf(QStringLiteral("Verification")).pointSize(), itemSize);
    // The print title keeps its own font.
    QCOMPARE(fontOf(QStringLiteral("Washing Hands")).family(), QStringLiteral("Arial"));
    QCOMPARE(fontOf(QStringLiteral("Washing Hands")).pointSize(), 14);
}

void tst_SOPReport::roundedFontSize_data()
{
    // The two halves shown go to the even neighbour, 10.5 to 10 and 11.5 to 12, while other values
    // go to the nearest integer.
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("points");
    QTest::newRow("10.5") << 10.5 << 10;
    QTest::newRow("11.5") << 11.5 << 12;
    QTest::newRow("12.49") << 12.49 << 12;
    QTest::newRow("12.51") << 12.51 << 13;
    QTest::newRow("8") << 8.0 << 8;
}

void tst_SOPReport::roundedFontSize()
{
    QFETCH(double, size);
    QFETCH(int, points);
    QCOMPARE(SOPReport::roundedFontSize(size), points);
}

void tst_SOPReport::printWordingOfTheFirstFoodCodeRow()
{
    const QStringList body = texts(print(1));
    // The title is followed by the first FoodCode row's wording, then the heading; the second
    // row's wording never prints.
    QCOMPARE(body.mid(body.indexOf(QStringLiteral("Washing Hands")), 3),
             (QStringList{"Washing Hands", "Wash hands for 20 seconds.",
                          "Standard Operating Procedure"}));
    QVERIFY(!body.contains(QStringLiteral("Second wording.")));
}

void tst_SOPReport::textStepPrintsOnlyItsResult()
{
    const QStringList body = texts(print(1));
    // A text step prints its result, not its instruction.
    QVERIFY(body.contains(QStringLiteral("We train every cook.")));
    QVERIFY(!body.contains(QStringLiteral("Describe training.")));
}

void tst_SOPReport::listStepPrintsInstructionAndItems()
{
    const QStringList body = texts(print(1));
    const qsizetype at = body.indexOf(QStringLiteral("Mark the sinks."));
    // at > 0 also proves the instruction was found and does not start the document.
    QVERIFY(at > 0);
    // The ticked items, in the order in which they were added (the SOP Designer's order).
    QCOMPARE(body.mid(at, 4), (QStringList{"Mark the sinks.", "Kitchen sink", "Toilet sink",
                                          "Outdoor sink"}));
    QVERIFY(!body.contains(QStringLiteral("Bar sink")));
    // No result of its own follows: the next block is the text step's result.
    QCOMPARE(body.value(at + 4), QStringLiteral("We train every cook."));
}

void tst_SOPReport::verificationPrintsTheFirstVerificationStep()
{
    const QStringList body = texts(print(1));
    const qsizetype at = body.indexOf(QStringLiteral("Verification"));
    QVERIFY(at > 0);
    // The Verification heading and its text end the body; the text prints once, and the second
    // verification step is absent.
    QCOMPARE(body.mid(at), (QStringList{"Verification", "The manager checks daily."}));
    QCOMPARE(body.count(QStringLiteral("The manager checks daily.")), 1);
    QVERIFY(!body.contains(QStringLiteral("A second check.")));
}

void tst_SOPReport::sopWithoutSteps()
{
    const ReportDocument doc = print(2);
    // SOP 2 has no steps, so it fits one page with the title band, its own texts, the heading and
    // the Verification label.
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(texts(doc), (QStringList{"Harbor Street Cafe", "12 Harbor Street", "Suite 4",
                                      "Portland, ME 04101", "(207) 555-0142", "Empty SOP",
                                      "Nothing here.", "Standard Operating Procedure",
                                      "Verification"}));
    // Without a creation date the footer prints the label alone.
    const QStringList footer = texts(doc, kit::PageRole::PageFooter);
    QVERIFY(footer.contains(QStringLiteral("Date Created:")));
    // Four footer texts here, against six for SOP 1 in footer().
    QCOMPARE(footer.size(), 4);
}

void tst_SOPReport::noRecordIsOneBlankPage()
{
    // Filtering on SOPRequired and then clearing the flag in the data leaves the listing empty
    // before the print.
    Data->tblSOPListing->setFilter(QStringLiteral("SOPRequired = True"));
    Data->tblSOPListing->setFiltered(true);
    m_fixture->sql({QStringLiteral("UPDATE SOPListing SET SOPRequired = 0")});
    Data->tblSOPListing->refresh();
    QVERIFY(Data->tblSOPListing->isEmpty());
    // Same as print(), without moveToSop, which needs a record.
    ReportDocument doc;
    (*m_screens)->steps.push_back([&doc](QDialog &d) {
        doc = static_cast<kit::ReportPreview &>(d).document();
        return int(QDialog::Accepted);
    });
    m_report->btnPrintClick();
    // Even with no record the preview gets a single page, and that page carries no items.
    QCOMPARE(doc.pageCount(), 1);
    QVERIFY(doc.pages.front().items.empty());
}

void tst_SOPReport::footer()
{
    const ReportDocument doc = print(1);
    const QStringList footer = texts(doc, kit::PageRole::PageFooter);
    // The fixed print time from init, formatted short in the system locale, so the expectation
    // follows the locale the test runs in.
    const QString printed = QLocale::system().toString(QDate(2024, 6, 7), QLocale::ShortFormat);
    QCOMPARE(footer, (QStringList{printed, "Created By:", "Dana Whitfield", "Date Created:",
                                  "March 5, 2011", "Page 1 of 1"}));
    // Footer top: 279.4 mm less the 6.35 mm margin less 5.6 mm; texts sit 0.5 mm below it.
    const double footerTop = mm(279.4 - 6.35 - 5.6);
    QCOMPARE(textItem(doc, QStringLiteral("Created By:"))->box.top(), footerTop + mm(0.5));
    QCOMPARE(textItem(doc, QStringLiteral("Dana Whitfield"))->box.left(), marginLeft + mm(42.6));
    const PageText *page = textItem(doc, QStringLiteral("Page 1 of 1"));
    // The page text ends right-aligned 183.4 + 17.9 mm from the left margin, within one unit.
    QVERIFY(std::abs(page->bounds().right() - (marginLeft + mm(183.4 + 17.9))) < 1);
}

void tst_SOPReport::footerTextsKeepApart_data()
{
    // fullSize says whether the footer keeps the facility's size. At 30 points, or with a creator
    // name that fills its box at 14, the footer is shrunk so its texts still fit.
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<bool>("fullSize");  // printed at the facility's size

    const QString creator = QStringLiteral("Dana Whitfield");
    QTest::newRow("design size") << 10 << creator << true;
    QTest::newRow("12 points") << 12 << creator << true;
    QTest::newRow("14 points") << 14 << creator << true;
    QTest::newRow("30 points, shrunk to fit") << 30 << creator << false;
    QTest::newRow("a creator's name filling its box")
        << 14 << QStringLiteral("Dana Whitfield-Montgomery, Kitchen Manager of the Harbor")
        << false;
}

// Each footer text ends before the next begins, inside the printable width, on every page.
void tst_SOPReport::footerTextsKeepApart()
{
    QFETCH(int, size);
    QFETCH(QString, creator);
    QFETCH(bool, fullSize);
    // Applied to every SOP; SOP 3 prints on three pages, so the footer is checked on each.
    m_fixture->sql({QStringLiteral("UPDATE Facility SET FontSize = %1").arg(size),
                    QStringLiteral("UPDATE SOPListing SET CreatedBy = '%1'").arg(creator)});
    Data->tblFacility->refresh();
    Data->tblSOPListing->refresh();
    const ReportDocument doc = print(3);
    QVERIFY((*m_messages)->shown.isEmpty());
    QCOMPARE(doc.pageCount(), 3);
    for (const kit::ReportPage &page : doc.pages) {
        std::vector<const PageText *> footer;
        for (const PageItem &item : page.items) {
            const auto *t = std::get_if<PageText>(&item);
            if (t && t->role == kit::PageRole::PageFooter)
                footer.push_back(t);
        }
        QCOMPARE(footer.size(), size_t(6));
        std::sort(footer.begin(), footer.end(), [](const PageText *a, const PageText *b) {
            return a->box.left() < b->box.left();
        });
        for (size_t i = 0; i < footer.size(); ++i) {
            const PageText *t = footer[i];
            // A text ends at its first line's natural width, clipped to its box, so a text longer
            // than its box ends at the box's edge.
            const double end = t->box.left()
                               + std::min(t->layout->lineAt(0).naturalTextWidth(),
                                          t->box.width());
            if (i + 1 < footer.size()) {
                QVERIFY2(end <= footer[i + 1]->box.left(),
                         qPrintable(t->text() + " runs into " + footer[i + 1]->text()));
            }
            QVERIFY(t->box.left() >= marginLeft);
            // 203.2 mm past the left margin is the right limit; 0.5 unit is allowed for rounding.
            QVERIFY(end <= marginLeft + mm(203.2) + 0.5);
            // All footer texts on a page share one point size.
            QCOMPARE(t->layout->font().pointSize(), footer.front()->layout->font().pointSize());
        }
        QCOMPARE(footer.front()->layout->font().pointSize() == size, fullSize);
        // Shrinking never goes below 6 points.
        QVERIFY(footer.front()->layout->font().pointSize() >= 6);
    }
    // At the design size everything stands at its design place.
    if (size == 10) {
        QCOMPARE(textItem(doc, creator)->box.left(), marginLeft + mm(42.6));
        QCOMPARE(textItem(doc, QStringLiteral("Date Created:"))->box.left(),
                 marginLeft + mm(121.4));
    }
}

void tst_SOPReport::titleLinesKeepApart_data()
{
    // fullSize says whether the address lines keep the facility's size; at 20 and 30 points they
    // are printed smaller.
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fullSize");  // printed at the facility's size
    QTest::newRow("design size") << 10 << true;
    QTest::newRow("12 points") << 12 << true;
    QTest::newRow("20 points") << 20 << false;
    QTest::newRow("30 points") << 30 << false;
}

// No line of the facility's name and address reaches into the line below it.
void tst_SOPReport::titleLinesKeepApart()
{
    QFETCH(int, size);
    QFETCH(bool, fullSize);
    m_fixture->sql({QStringLiteral("UPDATE Facility SET FontSize = %1, Address2 = 'Suite 200'")
                        .arg(size)});
    Data->tblFacility->refresh();
    const ReportDocument doc = print(1);
    QVERIFY((*m_messages)->shown.isEmpty());
    const QStringList lines{"Harbor Street Cafe", "12 Harbor Street", "Suite 200",
                            "Portland, ME 04101", "(207) 555-0142"};
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const PageText *upper = textItem(doc, lines[i]);
        const PageText *lower = textItem(doc, lines[i + 1]);
        QVERIFY2(upper && lower, qPrintable(lines[i] + " / " + lines[i + 1]));
        // The upper line's ink ends at its baseline plus descent. The lower line's capitals start
        // at its baseline minus cap height, so boxes may overlap as long as descenders stay above
        // the capitals below, within 0.01.
        const QTextLine a = upper->layout->lineAt(0);
        const QTextLine b = lower->layout->lineAt(0);
        // Metrics on the report layout device, so cap height is in the same units as the layouts.
        const QFontMetricsF lowerMetrics(lower->layout->font(), kit::reportLayoutDevice());
        const double upperInk = upper->origin.y() + a.y() + a.ascent() + a.descent();
        const double lowerCaps = lower->origin.y() + b.y() + b.ascent()
                                 - lowerMetrics.capHeight();
        QVERIFY2(upperInk <= lowerCaps + 0.01, qPrintable(lines[i] + " reaches " + lines[i + 1]));
    }
    // Checked on the first address line: equal to the facility's size when the lines fit, smaller
    // when they would collide, never larger.
    const int printed = textItem(doc, lines[1])->layout->font().pointSize();
    QCOMPARE(printed == size, fullSize);
    QVERIFY(printed <= size);
}

void tst_SOPReport::pageNofM()
{
    const ReportDocument doc = print(3);
    QCOMPARE(doc.pageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        // textItem sets page; the -1 only remains when no text matched, and QVERIFY fails on that
        // first.
        int page = -1;
        QVERIFY(textItem(doc, QStringLiteral("Page %1 of 3").arg(p), &page));
        QCOMPARE(page, p - 1);
    }
}

void tst_SOPReport::richTextRunsOverPageBreak()
{
    const ReportDocument doc = print(3);
    // Every line of every long result is printed exactly once, in order.
    QStringList lines;
    int continued = 0;
    for (const kit::ReportPage &page : doc.pages) {
        for (const PageItem &item : page.items) {
            const auto *r = std::get_if<PageRichText>(&item);
            // Only rich text blocks that start with "Step" are the long results. A block carried
            // over from the previous page has continuation set, and at least one must exist.
            if (!r || !r->text().startsWith(QStringLiteral("Step")))
                continue;
            continued += r->continuation ? 1 : 0;
            // Splitting each block on newlines lets pieces on either side of a page break join
            // back into one ordered list of lines.
            lines << r->text().split(u'\n');
        }
    }
    QVERIFY(continued > 0);
    QStringList expected;
    for (int s = 1; s <= SOPReportFixture::sopLongSteps; ++s) {
        for (int l = 1; l <= SOPReportFixture::linesPerLongResult; ++l)
            expected << QStringLiteral("Step %1 line %2").arg(s).arg(l);
    }
    QCOMPARE(lines, expected);
}

void tst_SOPReport::twoPrintsGiveTheSameDocument()
{
    // The second print starts from the state the first left; equal page descriptions show that the
    // first print restored everything it changed.
    const ReportDocument first = print(3);
    const ReportDocument second = print(3);
    QCOMPARE(second.pageCount(), first.pageCount());
    for (int p = 0; p < first.pageCount(); ++p)
        QCOMPARE(second.pages[size_t(p)].describe(), first.pages[size_t(p)].describe());
}

void tst_SOPReport::graphicTypeReachesEveryDepth()
{
    // Built here: detail band, subreport, detail band, subreport, summary band with a DB image, so
    // the image sits two subreports deep.
    kit::Report other(QStringLiteral("other"));
    auto *band = other.addBand(kit::ReportBand::Kind::Detail, QStringLiteral("d"), 10);
    auto *sub = band->addSubReport(QStringLiteral("sub"), {0, 0, 10, 10});
    auto *inner = sub->childReport()
                      ->addBand(kit::ReportBand::Kind::Detail, QStringLiteral("i"), 10)
                      ->addSubReport(QStringLiteral("inner"), {0, 0, 10, 10});
    auto *picture = inner->childReport()
                        ->addBand(kit::ReportBand::Kind::Summary, QStringLiteral("s"), 10)
                        ->addDBImage(QStringLiteral("p"), {0, 0, 10, 10}, nullptr, QString());
    // ChangeGraphicType reaches into nested subreports, so even the deepest image ends with
    // graphic type JPEG.
    m_report->ChangeGraphicType(other);
    QCOMPARE(picture->graphicType(), QByteArray("JPEG"));
}

void tst_SOPReport::errorWhileBuildingUndoesRangesAndQueries()
{
    moveToSop(1);
    // The variable's calc runs the report's own calculation and then throws, in the middle of
    // building.
    m_report->ppVariable1->onCalc = [this](QVariant &value) {
        m_report->ppVariable1Calc(value);
        throw std::runtime_error("The step could not be read.");
    };
    // The exception reaches the caller; no preview was shown, and ranges and queries are undone
    // just as after a successful print.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_report->btnPrintClick());
    QVERIFY((*m_screens)->shown.isEmpty());
    QVERIFY(!Data->tblSOPSteps->hasRange());
    QVERIFY(!Data->tblFoodCode->hasRange());
    QVERIFY(!Data->sqlSOPDataVerification->isActive());
    QVERIFY(!Data->sqlSOPDataNonVer->isActive());
    QVERIFY(!Data->sqlSelectedLists->isActive());
}

void tst_SOPReport::pdfHoldsThePagesWithEmbeddedFonts()
{
    // Fails rather than skips when pdftotext is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is not installed; tools/deps.sh installs it");
    const ReportDocument shown = print(3);
    const ReportDocument *doc = &shown;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sop.pdf"));
    kit::ReportPdfWriter::write(shown, pdf);
    QCOMPARE(doc->pageCount(), 3);
    // Page by page, the words pdftotext extracts from the PDF match the document page's plain
    // text, compared as sorted word lists.
    for (int p = 0; p < doc->pageCount(); ++p) {
        const QString page = QString::number(p + 1);
        const QString extracted = run(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-f"), page, QStringLiteral("-l"), page,
                                       pdf, QStringLiteral("-")});
        QCOMPARE(words(extracted), words(doc->pages[size_t(p)].plainText()));
    }
    // pdffonts prints two header lines, then one line per font.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(u'\n',
                                                                          Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);
    for (const QString &line : fonts.mid(2)) {
        // name type encoding emb sub uni object ID: the embedded column is the fourth from
        // the end.
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        // Counting from the end skips the object generation, object number, uni and sub columns to
        // reach emb; counting from the start would break on names or types that contain spaces.
        QVERIFY2(columns.size() >= 6 && columns.at(columns.size() - 5) == QLatin1String("yes"),
                 qPrintable(line));
    }
}

void tst_SOPReport::printToFileWritesPdfAndDoc()
{
    QTemporaryDir out;
    moveToSop(1);
    // Writes the DOC format as RTF without showing a preview.
    m_report->printToFile(QStringLiteral("DOC"), out.filePath(QStringLiteral("sop.doc")));
    QFile doc(out.filePath(QStringLiteral("sop.doc")));
    QVERIFY(doc.open(QIODevice::ReadOnly));
    const QByteArray rtf = doc.readAll();
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // The flowing document: the logo, the name and the address block first, the footer once
    // at the end without its page count.
    const kit::RtfReadResult read = kit::RtfReader::read(rtf);
    QVERIFY(!read.damaged);
    QVERIFY(read.document.blocks.size() > 3);
    // Block 0 is a paragraph holding a single run, the logo picture.
    const auto &logo = std::get<kit::RtfParagraph>(read.document.blocks[0]);
    QCOMPARE(logo.runs.size(), 1);
    QVERIFY(logo.runs.front().picture.has_value());
    // The fixture's logo is a flat drawing: embedded as PNG, it reads back as the logo.
    QCOMPARE(logo.runs.front().picture->format, kit::RtfPicture::Format::Png);
    QVERIFY(!QImage::fromData(logo.runs.front().picture->data).isNull());
    QCOMPARE(std::get<kit::RtfParagraph>(read.document.blocks[1]).text(),
             QStringLiteral("Harbor Street Cafe"));
    // The last plain-text line holds the creator and the creation date; "Page 1 of" appears
    // nowhere.
    const QStringList lines = kit::rtfPlainText(read.document).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.last().contains(QStringLiteral("Dana Whitfield")));
    QVERIFY(lines.last().contains(QStringLiteral("March 5, 2011")));
    QVERIFY(!kit::rtfPlainText(read.document).contains(QStringLiteral("Page 1 of")));
    // The steps table is unranged afterwards, and no screen was shown.
    QVERIFY(!Data->tblSOPSteps->hasRange());
    QVERIFY((*m_screens)->shown.isEmpty());
}

QTEST_MAIN(tst_SOPReport)
#include "tst_sopreport.moc"
