/*
 * Drives the food-code display form and its report against a database built fresh in a temporary
 * folder for every test. init seeds four SOPs whose food-code rows number three, one, none and one
 * long, 80-paragraph law. open() selects the SOP in the listing table and ranges the food-code
 * table to it before the form is created, as the caller screen does. The tests step through rows,
 * print through a scripted modal-screen service that captures the preview document, compose the
 * report directly to inspect page items, and close the form. Messages go to a scripted service so
 * tests can count them.
 */
#include <data/SOPData.h>
#include <kit/report/ReportDocument.h>
#include <kit/report/ReportPreview.h>
#include <kit/report/ReportUnits.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/services/HelpKeyFilter.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/services/ScriptedModalScreens.h>
#include <reference/DisplayFoodLaw.h>
#include <reference/FoodCodeReport.h>
#include <reference/ReferenceScreens.h>

#include <FixtureDatabase.h>
#include <FixtureText.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Expected once for each Next click past the last row.
const QString kNoMore = QStringLiteral(
    "No More Food Code for current SOP, Close Form to continue designing SOP!");

// Turns paragraphs into an RTF body and then into an SQL literal, ready to go into an INSERT
// statement's VALUES list.
QString rtfLiteral(const QStringList &paragraphs)
{
    return velmora::test::sqlText(
        QString::fromLatin1(velmora::test::rtfParagraphs(paragraphs, 12)));
}

// Collects, in page order, the non-empty texts of every item with the given role, plain or rich
// alike.
QStringList bodyTexts(const kit::ReportDocument &doc, kit::PageRole role)
{
    QStringList out;
    for (const kit::ReportPage &page : doc.pages) {
        for (const kit::PageItem &item : page.items) {
            if (kit::pageItemRole(item) == role && !kit::pageItemText(item).isEmpty())
                out << kit::pageItemText(item);
        }
    }
    return out;
}

} // namespace

class tst_DisplayFoodLaw : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void registered();
    void stepButtons_data();
    void stepButtons();
    void nextAndPrior();
    void rowsCountedOnceWhenShown();
    void textShownFromItsBeginning();
    void printPreviewsEveryRow();
    void printWithoutRowsIsOneBlankPage();
    void headerOnEveryPage();
    void textsStartWhereTheirBoxes();
    void closingLiftsTheRange_data();
    void closingLiftsTheRange();

private:
    // Must run after init, since it moves the listing table and ranges the shared food-code table.
    std::unique_ptr<TfrmDisplayFoodLaw> open(int sopId);
    QString shownText(const TfrmDisplayFoodLaw &form) const
    {
        // Trimmed so trailing paragraph breaks of the RTF do not affect comparisons.
        return form.fldFoodCode->toPlainText().trimmed();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    std::unique_ptr<TData> m_data;
    std::unique_ptr<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
};

void tst_DisplayFoodLaw::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    // The database is created in the Data folder under the temporary working folder, so each test
    // starts from the same rows.
    velmora::test::createDatabaseFromSchema(TData::databaseFileName());
    QStringList longLaw;
    // Eighty sections are enough to spill onto a second page, which headerOnEveryPage depends on.
    for (int i = 1; i <= 80; ++i)
        longLaw << QStringLiteral("Section %1 of the long law.").arg(i);
    velmora::test::runStatements(
        TData::databaseFileName(),
        {QStringLiteral("INSERT INTO SOPListing (SOPId, SOPName, SortOrder) VALUES "
                        "(1, 'Hands', 1), (2, 'Cooling', 2), (3, 'Thawing', 3), (4, 'Long', 4)"),
         QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw, PrintVerbiage) VALUES "
                        "(1, %1, 'w'), (2, %2, 'w'), (1, %3, 'w'), (1, %4, 'w'), (4, %5, 'w')")
             .arg(rtfLiteral({"First law"}), rtfLiteral({"Cooling law"}),
                  rtfLiteral({"Second law"}), rtfLiteral({"Third law"}), rtfLiteral(longLaw))});
    m_messages = std::make_unique<kit::ScopedService<kit::Messages, kit::ScriptedMessages>>();
    m_data = std::make_unique<TData>();
    // The form and report reach the database through the global Data, so it is set before
    // connecting and cleared first in cleanup.
    Data = m_data.get();
    QVERIFY(Data->ConnectNexus());
}

void tst_DisplayFoodLaw::cleanup()
{
    Data = nullptr;
    m_data.reset();
    m_messages.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

std::unique_ptr<TfrmDisplayFoodLaw> tst_DisplayFoodLaw::open(int sopId)
{
    // As the additional resources screen opens it.
    kit::Table *sops = Data->tblSOPListing;
    // Walks the listing table to the wanted SOP so its current record is the one whose name the
    // report prints.
    for (sops->first(); sops->fieldByName(QStringLiteral("SOPId"))->asInteger() != sopId;)
        sops->next();
    // cancelRange comes first so the new range replaces whatever an earlier test left.
    Data->tblFoodCode->cancelRange();
    Data->tblFoodCode->setRange({sopId});
    auto form = std::make_unique<TfrmDisplayFoodLaw>();
    form->show();
    return form;
}

void tst_DisplayFoodLaw::layout()
{
    auto form = open(1);
    QCOMPARE(form->windowTitle(), QStringLiteral("Display SOP Food Code"));
    QCOMPARE(form->size(), QSize(773, 488));
    QCOMPARE(form->helpContext(), 150);
    QCOMPARE(kit::HelpKeyFilter::contextFor(form->fldFoodCode), 150);
    QCOMPARE(form->font().family(), QStringLiteral("Arial"));
    QCOMPARE(form->font().pixelSize(), 16);
    QCOMPARE(form->Label1->text(), QStringLiteral("Food Code Requiring SOP"));
    QCOMPARE(form->Label1->geometry(), QRect(22, 17, 446, 20));
    QVERIFY(form->Label1->font().bold());
    QVERIFY(form->Label1->font().italic());
    QCOMPARE(form->fldFoodCode->geometry(), QRect(17, 41, 741, 391));
    QVERIFY(form->fldFoodCode->isReadOnly());
    QCOMPARE(form->fldFoodCode->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form->btnPrintFoodCode->text(), QStringLiteral("Print Food Code"));
    QCOMPARE(form->btnPrintFoodCode->geometry(), QRect(599, 9, 156, 25));
    QCOMPARE(form->btnPriorFoodCode->text(), QStringLiteral("Prior Food Code"));
    QCOMPARE(form->btnPriorFoodCode->geometry(), QRect(25, 448, 138, 23));
    QCOMPARE(form->btnClose->text(), QStringLiteral("Close Form"));
    QCOMPARE(form->btnClose->geometry(), QRect(323, 448, 138, 23));
    QCOMPARE(form->btnNextFoodCode->text(), QStringLiteral("Next Food Code"));
    QCOMPARE(form->btnNextFoodCode->geometry(), QRect(621, 448, 138, 23));
    // The printer picture, drawn in a normal and a disabled form.
    const QIcon icon = TfrmDisplayFoodLaw::printerIcon();
    const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
    QVERIFY(!normal.isNull());
    QVERIFY(normal != disabled);
    QVERIFY(!form->btnPrintFoodCode->icon().isNull());
    QList<QWidget *> stops;
    // Walks the focus chain once round from the form, keeping widgets reachable with Tab, to check
    // the tab order.
    for (QWidget *w = form->nextInFocusChain(); w != form.get(); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            stops << w;
    }
    QCOMPARE(stops, (QList<QWidget *>{form->fldFoodCode, form->btnPriorFoodCode,
                                      form->btnNextFoodCode, form->btnClose,
                                      form->btnPrintFoodCode}));
}

void tst_DisplayFoodLaw::registered()
{
    registerReferenceScreens();
    QVERIFY(kit::ScreenRegistry::contains(QStringLiteral("TfrmDisplayFoodLaw")));
}

void tst_DisplayFoodLaw::stepButtons_data()
{
    QTest::addColumn<int>("sop");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    // The step buttons are shown only when the SOP has more than one row.
    QTest::newRow("three rows") << 1 << true << "First law";
    QTest::newRow("one row") << 2 << false << "Cooling law";
    QTest::newRow("no row") << 3 << false << "";
}

void tst_DisplayFoodLaw::stepButtons()
{
    QFETCH(int, sop);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    auto form = open(sop);
    QCOMPARE(form->btnNextFoodCode->isVisible(), shown);
    QCOMPARE(form->btnPriorFoodCode->isVisible(), shown);
    QCOMPARE(shownText(*form), text);
}

void tst_DisplayFoodLaw::nextAndPrior()
{
    auto form = open(1);
    // Prior on the first row stays there without a message, unlike Next past the last row.
    form->btnPriorFoodCode->click();
    QCOMPARE(shownText(*form), QStringLiteral("First law"));
    QVERIFY((*m_messages)->shown.isEmpty());
    form->btnNextFoodCode->click();
    QCOMPARE(shownText(*form), QStringLiteral("Second law"));
    form->btnNextFoodCode->click();
    QCOMPARE(shownText(*form), QStringLiteral("Third law"));
    QVERIFY((*m_messages)->shown.isEmpty());
    form->btnNextFoodCode->click();
    QCOMPARE(shownText(*form), QStringLiteral("Third law"));
    form->btnNextFoodCode->click();
    // Two messages, one for each of the two Next clicks past the third row.
    QCOMPARE((*m_messages)->shown, (QStringList{kNoMore, kNoMore}));
    form->btnPriorFoodCode->click();
    QCOMPARE(shownText(*form), QStringLiteral("Second law"));
    QVERIFY(form->isVisible());
}

void tst_DisplayFoodLaw::rowsCountedOnceWhenShown()
{
    auto form = open(2);
    // SOP 2 gains a second row after the form is shown; the Next button stays hidden because the
    // count was taken when the form opened.
    velmora::test::runStatements(TData::databaseFileName(),
                                 {QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw) "
                                                 "VALUES (2, 'More')")});
    Data->tblFoodCode->refresh();
    QCOMPARE(Data->tblFoodCode->recordCount(), 2);
    QVERIFY(!form->btnNextFoodCode->isVisible());
}

void tst_DisplayFoodLaw::textShownFromItsBeginning()
{
    // The long law moves to SOP 1, which then has four rows, so a row long enough to scroll is
    // among those stepped through.
    velmora::test::runStatements(TData::databaseFileName(),
                                 {QStringLiteral("UPDATE FoodCode SET SOPDetailID = 1 "
                                                 "WHERE SOPDetailID = 4")});
    auto form = open(1);
    QScrollBar *bar = form->fldFoodCode->verticalScrollBar();
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(form->fldFoodCode->textCursor().position(), 0);
        QCOMPARE(bar->value(), 0);
        form->btnNextFoodCode->click();
    }
    // A positive maximum shows the text on show at the end overflows, so the zero scroll checks on
    // the way were not trivially true.
    QVERIFY(bar->maximum() > 0);
}

void tst_DisplayFoodLaw::printPreviewsEveryRow()
{
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    kit::ReportDocument doc;
    // The scripted step captures the preview's document and accepts, so no dialog waits for input.
    screens->steps.push_back([&doc](QDialog &d) {
        doc = static_cast<kit::ReportPreview &>(d).document();
        return int(QDialog::Accepted);
    });
    auto form = open(1);
    form->btnNextFoodCode->click();
    // A fixed print time makes the footer's date text predictable.
    form->ppFoodCode->setPrintDateTime(QDateTime(QDate(2024, 6, 7), QTime(9, 30)));
    form->btnPrintFoodCode->click();
    QCOMPARE(screens->shown, QStringList{QStringLiteral("ReportPreview")});
    QVERIFY(!doc.allowPrintToFile);
    QVERIFY(!doc.emailEnabled);
    QVERIFY(doc.textSearch);
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(bodyTexts(doc, kit::PageRole::PageHeader),
             (QStringList{"Food Law For SOP", "Hands"}));
    // The print covers all three rows although the form shows only the second.
    QCOMPARE(bodyTexts(doc, kit::PageRole::Body),
             (QStringList{"First law", "Second law", "Third law"}));
    QCOMPARE(bodyTexts(doc, kit::PageRole::PageFooter),
             (QStringList{QLocale::system().toString(QDateTime(QDate(2024, 6, 7), QTime(9, 30)),
                                                     QLocale::ShortFormat),
                          "Page 1"}));
    // The text on show before the print is on show after it, and the steps go on from there.
    QCOMPARE(shownText(*form), QStringLiteral("Second law"));
    form->btnNextFoodCode->click();
    QCOMPARE(shownText(*form), QStringLiteral("Third law"));
    QVERIFY((*m_messages)->shown.isEmpty());
}

void tst_DisplayFoodLaw::printWithoutRowsIsOneBlankPage()
{
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    kit::ReportDocument doc;
    screens->steps.push_back([&doc](QDialog &d) {
        doc = static_cast<kit::ReportPreview &>(d).document();
        return int(QDialog::Accepted);
    });
    auto form = open(3);
    form->btnPrintFoodCode->click();
    QCOMPARE(doc.pageCount(), 1);
    // An SOP without rows still prints one page, with no items on it.
    QVERIFY(doc.pages.front().items.empty());
}

void tst_DisplayFoodLaw::headerOnEveryPage()
{
    // The returned form is dropped at once; the report uses the tables as open() left them.
    open(4);
    FoodCodeReport report;
    const auto doc = report.compose();
    QCOMPARE(doc->pageCount(), 2);
    for (const kit::ReportPage &page : doc->pages) {
        QStringList header;
        for (const kit::PageItem &item : page.items) {
            if (const auto *t = std::get_if<kit::PageText>(&item);
                t && t->role == kit::PageRole::PageHeader)
                header << t->text();
        }
        QCOMPARE(header, QStringList{QStringLiteral("Food Law For SOP")});
    }
    // The SOP name is not a plain header text, yet it appears once on each of the two pages.
    QCOMPARE(bodyTexts(*doc, kit::PageRole::PageHeader).count(QStringLiteral("Long")), 2);
    QVERIFY(bodyTexts(*doc, kit::PageRole::PageFooter).contains(QStringLiteral("Page 2")));
}

// The SOP's name starts at the left edge of the title above it, and the food-code text the
// half millimetre to the right that its box stands: rich texts here have no inner margin.
void tst_DisplayFoodLaw::textsStartWhereTheirBoxes()
{
    open(1);
    FoodCodeReport report;
    const auto doc = report.compose();
    QVERIFY(doc->pageCount() >= 1);
    std::optional<double> title;
    QList<std::pair<kit::PageRole, double>> rich;
    for (const kit::PageItem &item : doc->pages.front().items) {
        if (const auto *t = std::get_if<kit::PageText>(&item);
            t && t->text() == u"Food Law For SOP") {
            // The title's start is its origin plus the offset of its first line within the layout.
            title = t->origin.x() + t->layout->lineAt(t->firstLine).x();
        } else if (const auto *r = std::get_if<kit::PageRichText>(&item)) {
            const QTextBlock first = r->document->begin();
            // A rich text's start adds the first block's offset in the document and that block's
            // first line offset.
            const double x = r->origin.x()
                             + r->document->documentLayout()->blockBoundingRect(first).x()
                             + first.layout()->lineAt(0).x();
            rich.append({r->role, x});
        }
    }
    QVERIFY(title);
    QCOMPARE(rich.size(), 4); // the name, and the SOP's three food-code rows
    QCOMPARE(rich.front().first, kit::PageRole::PageHeader);
    QVERIFY2(std::abs(rich.front().second - *title) < 0.01,
             qPrintable(QString::number(rich.front().second - *title)));
    for (qsizetype i = 1; i < rich.size(); ++i) {
        QCOMPARE(rich[i].first, kit::PageRole::Body);
        // Body rich texts start 0.529 mm, converted to report units, right of the title, within
        // 0.01.
        QVERIFY2(std::abs(rich[i].second - *title - kit::reportUnitsFromMm(0.529)) < 0.01,
                 qPrintable(QString::number(rich[i].second - *title)));
    }
}

void tst_DisplayFoodLaw::closingLiftsTheRange_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("Close Form") << true;
    QTest::newRow("close box") << false;
}

void tst_DisplayFoodLaw::closingLiftsTheRange()
{
    QFETCH(bool, closeButton);
    auto form = open(1);
    // Close Form accepts and the close box rejects; either way the range is lifted and all five
    // rows are visible again.
    if (closeButton)
        form->btnClose->click();
    else
        form->reject();
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), closeButton ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QVERIFY(!Data->tblFoodCode->hasRange());
    QCOMPARE(Data->tblFoodCode->recordCount(), 5);
}

QTEST_MAIN(tst_DisplayFoodLaw)
#include "tst_displayfoodlaw.moc"
