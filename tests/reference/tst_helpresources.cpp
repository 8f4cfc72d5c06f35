/*
 * Tests TfrmHelpResources against a database and program folder that ShellFixture sets up for each
 * test. The shell and modal screens are held by ScopedService with the scripted services:
 * screens->shown records which screens were shown, and the shell's opened list records the files
 * handed to the desktop. openScreen shows the screen through the screen registry and runs a test's
 * steps inside the scripted modal step, while the screen is open and the global Data tables stand
 * as its opening left them. Refusals appear in the fixture's messages. The two last tests swap in
 * the shipped database and program folder and check its real catalogue and glossary.
 */
#include <data/SOPData.h>
#include <kit/richedit/RichEdit.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/services/ScriptedShell.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/ScreenGeometry.h>
#include <reference/HelpResources.h>
#include <reference/ReferenceScreens.h>
#include <shell/SOPMainMenu.h>
#include <shell/SmoothMenu.h>

#include "ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTable>
#include <QToolButton>

#include <memory>

using ScopedScreens = kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens>;
using ScopedShell = kit::ScopedService<kit::Shell, kit::ScriptedShell>;

namespace {

// A small RTF glossary; the glossary tests compare the editor's plain text with its sentence.
const QByteArray kGlossary = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                             "Glossary of the fixture\\par}";

// The refusal for a path that leaves HelpResources; %1 is the document as the catalogue writes it.
const QString kOutside = QStringLiteral(
    "The document \"%1\" cannot be opened: its path leads outside the HelpResources folder.");

// Stands on the SOP with the given key without another screen's help.
void standOnSop(int sopId)
{
    // Walks tblSOPListing from its first row and stops on the row with that key, leaving the table
    // there for the screen to read; an unknown key fails the test.
    kit::Table *list = Data->tblSOPListing;
    for (list->first(); !list->eof(); list->next()) {
        if (list->fieldByName(QStringLiteral("SOPId"))->asInteger() == sopId)
            return;
    }
    QFAIL("no such SOP");
}

int currentSopId()
{
    // The key of the row tblSOPListing stands on; tests use it to check that the screen left the
    // current SOP where it was.
    return Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger();
}

// Reads one field from every row by index, in row order, as strings, so integer keys come back as
// e.g. "1".
QStringList column(kit::Dataset *dataset, const QString &field)
{
    QStringList values;
    const int index = dataset->fieldByName(field)->index();
    for (int row = 0; row < dataset->rowCount(); ++row)
        values << dataset->rowValue(row, index).toString();
    return values;
}

// The scripted shell records URLs; converting them to local paths lets them be compared with
// help().
QStringList localFiles(const QList<QUrl> &urls)
{
    QStringList files;
    for (const QUrl &url : urls)
        files << url.toLocalFile();
    return files;
}

} // namespace

// The fixture: three SOPs, listed in SortOrder (Cooling Foods first), SOP 7 without documents.
//
//   DocName                  DocPath   SOP   files below app/HelpResources
//   Cooling Log              Logs\     3     Logs/Cooling Log.PDF, .RTF
//   Corrective Action Log    Logs\     3     Logs/Corrective Action Log.pdf (lower case)
//   Handwashing Guide        Guides/   1     Guides/Handwashing Guide.PDF, .RTF
//   Hand Sign                (empty)   1     Hand Sign.PDF
//
// All Resources lists them by DocPath, then DocName: Hand Sign, Handwashing Guide, Cooling Log,
// Corrective Action Log.
class tst_HelpResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void places_data();
    void places();
    void tabOrder();
    void gridsAndNavigator();
    void openedFromTheMainMenuOnTheFirstSop();
    void showsTheCurrentSopsDocuments();
    void sopWithoutDocuments_data();
    void sopWithoutDocuments();
    void viewButtonsOnEachPage_data();
    void viewButtonsOnEachPage();
    void glossaryPageTakesTheRowChosenOnAllResources();
    void emptyDocPathIsTheFolderItself();
    void lowerCaseExtensionFound();
    void refusedPaths_data();
    void refusedPaths();
    void glossaryReloadedAtEveryOpening();
    void missingGlossaryLeavesThePageEmpty();
    void everyOpeningStartsOnTheFirstPageAndRereadsTheDocuments();
    void leavesHelpDocsRangedAndTheQueryClosed();
    void closeFormAndCloseBox();
    void displayFoodCodeFromEveryPage_data();
    void displayFoodCodeFromEveryPage();
    void helpPage();

    void shippedGlossaryLooksAsDesigned();
    void everyShippedDocumentOpensAnExistingFile();

private:
    QString help(const QString &relative) const
    {
        return m_fixture.appPath() + QStringLiteral("HelpResources/") + relative;
    }
    void touch(const QString &path);
    void writeGlossary(const QByteArray &rtf);
    // Opens the screen on the current SOP as an opener does, hands it to play and closes it.
    void openScreen(const std::function<void(TfrmHelpResources &)> &play);
    void useShippedCatalogue();

    // Provides the temporary program folder, the database and the recorded messages; init sets it
    // up and cleanup tears it down around every test.
    ShellFixture m_fixture;
    // Created last in init and reset first in cleanup, so its opened list holds only what the
    // current test handed on.
    std::unique_ptr<ScopedShell> m_shell;
};

void tst_HelpResources::initTestCase()
{
    // Registers the reference screens once for the whole run, so ScreenRegistry::show can create
    // TfrmHelpResources by its class name.
    registerReferenceScreens();
}

void tst_HelpResources::init()
{
    m_fixture.setUp();
    // SOP 3 has SortOrder 1 and comes first though its key is higher; SOP 7 has no documents. Hand
    // Sign has an empty DocPath, and FoodCode rows exist only for SOP details 1 and 3.
    m_fixture.exec(
        {QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Corner Cafe')"),
         QStringLiteral("INSERT INTO SOPListing (SOPId, SOPName, SortOrder, SOPRequired) VALUES "
                        "(1, 'Washing Hands', 2, 1), (3, 'Cooling Foods', 1, 1),"
                        " (7, 'Warewashing', 3, 1)"),
         QStringLiteral("INSERT INTO HelpDocs (DocName, DocPath, SOPID) VALUES "
                        "('Cooling Log', 'Logs\\', 3), ('Corrective Action Log', 'Logs\\', 3),"
                        " ('Handwashing Guide', 'Guides/', 1), ('Hand Sign', '', 1)"),
         QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw) VALUES "
                        "(1, '{\\rtf1 Wash hands.}'), (3, '{\\rtf1 Cool fast.}')")});
    // Connects after the inserts, so the tables see these rows; refusedPaths inserts later and has
    // to refresh tblHelpDocs.
    m_fixture.connect();
    // Corrective Action Log exists only as a lower-case .pdf and has no RTF; Hand Sign has no RTF
    // either.
    for (const char *file : {"Logs/Cooling Log.PDF", "Logs/Cooling Log.RTF",
                             "Logs/Corrective Action Log.pdf", "Guides/Handwashing Guide.PDF",
                             "Guides/Handwashing Guide.RTF", "Hand Sign.PDF"}) {
        touch(help(QLatin1String(file)));
    }
    writeGlossary(kGlossary);
    m_shell = std::make_unique<ScopedShell>();
}

void tst_HelpResources::cleanup()
{
    m_shell.reset();
    m_fixture.tearDown();
}

void tst_HelpResources::touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The start of a PDF header is enough for these files to pass the PDF content check.
    file.write("%PDF-");
}

void tst_HelpResources::writeGlossary(const QByteArray &rtf)
{
    // The glossary file is named by glossaryFileName() relative to the program folder; Truncate
    // lets a later call replace a longer glossary.
    QFile file(m_fixture.appPath() + TfrmHelpResources::glossaryFileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(rtf);
}

void tst_HelpResources::openScreen(const std::function<void(TfrmHelpResources &)> &play)
{
    // The step takes the place of the modal loop: play runs on the help screen while it is shown,
    // and the step answers Rejected, ending the screen as its close box would. Any other dialog is
    // rejected without play.
    ScopedScreens screens;
    screens->steps.push_back([&play](QDialog &d) {
        auto *screen = qobject_cast<TfrmHelpResources *>(&d);
        if (!screen)
            return int(QDialog::Rejected);
        play(*screen);
        return int(QDialog::Rejected);
    });
    kit::ScreenRegistry::show(QStringLiteral("TfrmHelpResources"));
    // Exactly one screen was shown, so play ran against TfrmHelpResources.
    QCOMPARE(screens->shown, QStringList{QStringLiteral("TfrmHelpResources")});
}

void tst_HelpResources::window()
{
    // The tab pages are not in the order of their names: TabSheet3 is the glossary and TabSheet2
    // is All Resources.
    TfrmHelpResources screen;
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("SOP Additional Resources"));
    QCOMPARE(screen.size(), kit::clientSizeOf(QSize(695, 418)));
    // Equal minimum and maximum sizes keep the window at its fixed size.
    QCOMPARE(screen.minimumSize(), screen.maximumSize());
    QCOMPARE(screen.font().family(), QStringLiteral("Arial"));
    QCOMPARE(screen.font().pixelSize(), 13);
    QCOMPARE(screen.helpContext(), 90);
    QCOMPARE(screen.ntbHelp->count(), 3);
    QCOMPARE(screen.ntbHelp->tabText(0), QStringLiteral("Current SOP Resources"));
    QCOMPARE(screen.ntbHelp->tabText(1), QStringLiteral("Glossary"));
    QCOMPARE(screen.ntbHelp->tabText(2), QStringLiteral("All Resources"));
    QCOMPARE(screen.ntbHelp->widget(0), screen.TabSheet1);
    QCOMPARE(screen.ntbHelp->widget(1), screen.TabSheet3);
    QCOMPARE(screen.ntbHelp->widget(2), screen.TabSheet2);
    QCOMPARE(screen.ntbHelp->currentIndex(), 0);
    QCOMPARE(screen.ntbHelp->tabBar()->height(), 22);
    QCOMPARE(screen.btnFoodLaw->text(), QStringLiteral("Display Food Code"));
    QCOMPARE(screen.btnClose->text(), QStringLiteral("Close Form"));
    QCOMPARE(screen.btnOpenDocument->text(), QStringLiteral("View PDF"));
    QCOMPARE(screen.btnRTFDoc->text(), QStringLiteral("View RTF"));
    QVERIFY(screen.lblSOPName->font().bold());
    QVERIFY(screen.lblSOPName->wordWrap());
    QVERIFY(screen.lblSOPName->alignment() & Qt::AlignHCenter);
    // The glossary editor accepts typing; glossaryReloadedAtEveryOpening shows that the edits
    // never reach the file.
    QVERIFY(!screen.wwDBRichEdit1->isReadOnly());
    QCOMPARE(screen.wwDBRichEdit1->editorWindowCaption(), QStringLiteral("Edit Rich Text"));
    QCOMPARE(screen.wwDBRichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The buttons stand below the pages: visible and enabled on every page.
    for (int page = 0; page < 3; ++page) {
        screen.ntbHelp->setCurrentIndex(page);
        for (QPushButton *b : {screen.btnFoodLaw, screen.btnClose, screen.btnOpenDocument,
                               screen.btnRTFDoc}) {
            QVERIFY(b->isVisible());
            QVERIFY(b->isEnabled());
        }
    }
    screen.done(QDialog::Rejected);
}

void tst_HelpResources::places_data()
{
    ShellFixture::addPlaceColumns();
    ShellFixture::addPlace("ntbHelp", 5, 15, 681, 316);
    ShellFixture::addPlace("lblSOPName", 3, 15, 671, 39);
    ShellFixture::addPlace("grdHelpDocs", 31, 68, 616, 188);
    ShellFixture::addPlace("wwDBRichEdit1", 15, 20, 646, 246);
    ShellFixture::addPlace("wwDBNavigator1", 250, 10, 150, 25);
    ShellFixture::addPlace("wwDBGrid1", 40, 40, 596, 231);
    ShellFixture::addPlace("btnFoodLaw", 15, 343, 138, 23);
    ShellFixture::addPlace("btnClose", 241, 343, 98, 23);
    ShellFixture::addPlace("btnOpenDocument", 448, 343, 108, 23);
    ShellFixture::addPlace("btnRTFDoc", 573, 343, 108, 23);
}

void tst_HelpResources::places()
{
    TfrmHelpResources screen;
    ShellFixture::comparePlace(screen);
}

void tst_HelpResources::tabOrder()
{
    TfrmHelpResources screen;
    screen.show();
    // The tab widget may pass its focus to a proxy; whichever widget takes the tab stop stands for
    // the pages.
    QWidget *pages = screen.ntbHelp->focusProxy() ? screen.ntbHelp->focusProxy()
                                                  : screen.ntbHelp;
    QList<QWidget *> order;
    for (QWidget *w : ShellFixture::tabStops(screen)) {
        // Only the buttons and the pages are compared, whatever other widgets the chain holds.
        if (w == pages || qobject_cast<QPushButton *>(w))
            order << w;
    }
    QCOMPARE(order, (QList<QWidget *>{screen.btnOpenDocument, screen.btnFoodLaw,
                                       screen.btnClose, pages, screen.btnRTFDoc}));
    screen.done(QDialog::Rejected);
}

void tst_HelpResources::gridsAndNavigator()
{
    TfrmHelpResources screen;
    kit::DataGrid *docs = screen.grdHelpDocs;
    QCOMPARE(docs->dataSource(), Data->dsrHelpDocs);
    QCOMPARE(docs->model()->columnCount(), 1);
    QCOMPARE(docs->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Document Name"));
    QVERIFY(!docs->isEditingEnabled());
    QVERIFY(!docs->isInsertKeyEnabled());
    QVERIFY(!docs->isDeleteKeyEnabled());
    QCOMPARE(docs->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    kit::DataGrid *all = screen.wwDBGrid1;
    QCOMPARE(all->dataSource(), Data->dsrAllHelpdocs);
    QCOMPARE(all->model()->columnCount(), 2);
    QCOMPARE(all->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Path"));
    QCOMPARE(all->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QVERIFY(!all->isEditingEnabled());
    QCOMPARE(all->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    kit::DbNavigator *nav = screen.wwDBNavigator1;
    QCOMPARE(nav->dataSource(), Data->dsrAllHelpdocs);
    // Buttons up to Last are shown and those after it are hidden; a count of six means Last is the
    // sixth button in enum order.
    int shown = 0;
    for (int b = 0; b < kit::DbNavigator::ButtonCount; ++b) {
        const bool visible = !nav->button(kit::DbNavigator::Button(b))->isHidden();
        QCOMPARE(visible, b <= kit::DbNavigator::Last);
        shown += visible ? 1 : 0;
    }
    QCOMPARE(shown, 6);
}

void tst_HelpResources::openedFromTheMainMenuOnTheFirstSop()
{
    ScopedScreens screens;
    TfrmMainMenu menu;
    // Data->AppPath is set only after the menu has started, which points the screen at the
    // fixture's help folder.
    menu.show(); // the start: connects, and tblSOPListing stands on its first SOP
    Data->AppPath = m_fixture.appPath();
    QString name;
    QStringList documents;
    int gridRows = -1;
    // Captures what the screen shows while it is open; answering Rejected then closes it.
    screens->everyScreen = [&](const QString &, QDialog &d) {
        if (auto *screen = qobject_cast<TfrmHelpResources *>(&d)) {
            name = screen->lblSOPName->text();
            documents = column(Data->tblHelpDocs, QStringLiteral("DocName"));
            gridRows = screen->grdHelpDocs->model()->rowCount();
        }
        return int(QDialog::Rejected);
    };
    // Clears anything shown while the menu started, so only the screens shown by the click are
    // compared.
    screens->shown.clear();
    menu.AdvSmoothMenu1->clickItem(3);
    QCOMPARE(screens->shown, QStringList{QStringLiteral("TfrmHelpResources")});
    // The first SOP in SOPIndex order (SortOrder), not the lowest key.
    QCOMPARE(name, QStringLiteral("Cooling Foods"));
    // tblHelpDocs is ranged to SOP 3, so only its two documents are listed.
    QCOMPARE(documents, (QStringList{"Cooling Log", "Corrective Action Log"}));
    QCOMPARE(gridRows, 2);
    QCOMPARE(currentSopId(), 3);
}

void tst_HelpResources::showsTheCurrentSopsDocuments()
{
    standOnSop(1);
    openScreen([](TfrmHelpResources &screen) {
        QCOMPARE(screen.lblSOPName->text(), QStringLiteral("Washing Hands"));
        // tblHelpDocs lists only SOP 1's documents. sqlAllHelpDocs holds all four ordered by
        // DocPath, then DocName: the empty path first, then Guides/ before Logs\.
        QCOMPARE(column(Data->tblHelpDocs, QStringLiteral("DocName")),
                 (QStringList{"Hand Sign", "Handwashing Guide"}));
        QCOMPARE(screen.grdHelpDocs->model()->rowCount(), 2);
        QCOMPARE(column(Data->sqlAllHelpDocs, QStringLiteral("DocName")),
                 (QStringList{"Hand Sign", "Handwashing Guide", "Cooling Log",
                              "Corrective Action Log"}));
        QCOMPARE(screen.wwDBGrid1->model()->rowCount(), 4);
    });
    // Opening and closing the screen leaves tblSOPListing on the same SOP, and no message is
    // shown.
    QCOMPARE(currentSopId(), 1);
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_HelpResources::sopWithoutDocuments_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("View PDF") << true;
    QTest::newRow("View RTF") << false;
}

void tst_HelpResources::sopWithoutDocuments()
{
    QFETCH(bool, pdf);
    standOnSop(7);
    openScreen([pdf](TfrmHelpResources &screen) {
        // With no rows the buttons still act, on an empty folder and name.
        QCOMPARE(screen.grdHelpDocs->model()->rowCount(), 0);
        (pdf ? screen.btnOpenDocument : screen.btnRTFDoc)->click();
    });
    // The empty folder and name with the extension, handed on: the desktop reports it.
    QCOMPARE(localFiles((*m_shell)->opened),
             QStringList{help(pdf ? QStringLiteral(".PDF") : QStringLiteral(".RTF"))});
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_HelpResources::viewButtonsOnEachPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("expected");
    // Page 0: the SOP's second document; the other pages: the first row of All Resources.
    QTest::newRow("Current SOP Resources, PDF") << 0 << true
                                                << "Logs/Corrective Action Log.pdf";
    QTest::newRow("Current SOP Resources, RTF") << 0 << false
                                                << "Logs/Corrective Action Log.RTF";
    QTest::newRow("Glossary, PDF") << 1 << true << "Hand Sign.PDF";
    QTest::newRow("Glossary, RTF") << 1 << false << "Hand Sign.RTF";
    QTest::newRow("All Resources, PDF") << 2 << true << "Hand Sign.PDF";
    QTest::newRow("All Resources, RTF") << 2 << false << "Hand Sign.RTF";
}

void tst_HelpResources::viewButtonsOnEachPage()
{
    QFETCH(int, page);
    QFETCH(bool, pdf);
    QFETCH(QString, expected);
    standOnSop(3);
    openScreen([&](TfrmHelpResources &screen) {
        // Moves the SOP list to Corrective Action Log. On the other two pages the buttons use
        // sqlAllHelpDocs, whose current row is still its first, Hand Sign.
        Data->tblHelpDocs->next();
        screen.ntbHelp->setCurrentIndex(page);
        (pdf ? screen.btnOpenDocument : screen.btnRTFDoc)->click();
        // Handing a document on leaves the screen open. Hand Sign.RTF does not exist, yet it is
        // handed on without a message.
        QVERIFY(screen.isVisible());
    });
    QCOMPARE(localFiles((*m_shell)->opened), QStringList{help(expected)});
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_HelpResources::glossaryPageTakesTheRowChosenOnAllResources()
{
    standOnSop(3);
    // The glossary page has no list of its own; its View buttons use the row chosen on All
    // Resources. Last is Corrective Action Log, and Prior from there is Cooling Log.
    openScreen([](TfrmHelpResources &screen) {
        screen.ntbHelp->setCurrentIndex(2);
        screen.wwDBNavigator1->button(kit::DbNavigator::Last)->click();
        screen.ntbHelp->setCurrentIndex(1);
        screen.btnOpenDocument->click();
        screen.ntbHelp->setCurrentIndex(2);
        screen.wwDBNavigator1->button(kit::DbNavigator::Prior)->click();
        screen.ntbHelp->setCurrentIndex(1);
        screen.btnRTFDoc->click();
    });
    QCOMPARE(localFiles((*m_shell)->opened),
             (QStringList{help(QStringLiteral("Logs/Corrective Action Log.pdf")),
                          help(QStringLiteral("Logs/Cooling Log.RTF"))}));
}

void tst_HelpResources::emptyDocPathIsTheFolderItself()
{
    standOnSop(1);
    openScreen([](TfrmHelpResources &screen) {
        // The empty DocPath reads back as an empty string, and the path below gets no extra
        // separator.
        QCOMPARE(Data->tblHelpDocs->fieldByName(QStringLiteral("DocPath"))->asString(),
                 QString());
        screen.btnOpenDocument->click();
    });
    QCOMPARE(localFiles((*m_shell)->opened), QStringList{help(QStringLiteral("Hand Sign.PDF"))});
    QVERIFY(QFileInfo::exists(help(QStringLiteral("Hand Sign.PDF"))));
}

void tst_HelpResources::lowerCaseExtensionFound()
{
    standOnSop(3);
    openScreen([](TfrmHelpResources &screen) {
        // The last SOP 3 document is Corrective Action Log.
        Data->tblHelpDocs->last();
        screen.btnOpenDocument->click();
        // Only the lower-case file exists; an upper-case RTF that is missing is handed on as
        // named.
        screen.btnRTFDoc->click();
    });
    QCOMPARE(localFiles((*m_shell)->opened),
             (QStringList{help(QStringLiteral("Logs/Corrective Action Log.pdf")),
                          help(QStringLiteral("Logs/Corrective Action Log.RTF"))}));
}

void tst_HelpResources::refusedPaths_data()
{
    QTest::addColumn<QString>("docPath");
    QTest::addColumn<QString>("docName");
    QTest::addColumn<QString>("message");

    QTest::newRow("..") << "..\\..\\" << "Secret"
                        << kOutside.arg(QStringLiteral("..\\..\\Secret.PDF"));
    QTest::newRow("absolute") << "/etc/" << "passwd"
                              << kOutside.arg(QStringLiteral("/etc/passwd.PDF"));
    // Linked is a link that refusedPaths creates inside HelpResources, pointing to the outside
    // folder.
    QTest::newRow("symbolic link out") << "Linked\\" << "Secret"
                                       << kOutside.arg(QStringLiteral("Linked\\Secret.PDF"));
    // 150 characters of folder and 150 of name, each within its column.
    const QString folder = QString(149, QLatin1Char('p')) + QLatin1Char('\\');
    const QString name(150, QLatin1Char('n'));
    // 149 p's and a backslash, 150 n's and ".PDF" make 304 characters; the message keeps the first
    // 60 and the last 37 around "...", 100 in all.
    const QString whole = folder + name + QStringLiteral(".PDF");
    QTest::newRow("300 characters")
        << folder << name
        << QStringLiteral("The document \"%1...%2\" cannot be opened: its path is longer than "
                          "255 characters.")
               .arg(whole.left(60), whole.right(37));
}

void tst_HelpResources::refusedPaths()
{
    QFETCH(QString, docPath);
    QFETCH(QString, docName);
    QFETCH(QString, message);
    // outside is made in the fixture's folder, which is not below HelpResources.
    const QString outside = QDir(m_fixture.path()).filePath(QStringLiteral("outside"));
    touch(outside + QStringLiteral("/Secret.PDF"));
    QVERIFY(QFile::link(outside, help(QStringLiteral("Linked"))));
    // The values go into the SQL text as written; backslashes in them reach the DocPath column
    // unchanged.
    m_fixture.exec({QStringLiteral("INSERT INTO HelpDocs (DocName, DocPath, SOPID) "
                                   "VALUES ('%1', '%2', 7)")
                        .arg(docName, docPath)});
    // The connected table does not show the row inserted after connecting until it is refreshed.
    Data->tblHelpDocs->refresh();
    standOnSop(7);
    openScreen([](TfrmHelpResources &screen) {
        QCOMPARE(screen.grdHelpDocs->model()->rowCount(), 1);
        screen.btnOpenDocument->click();
        QVERIFY(screen.isVisible());
    });
    // The refusal is shown as a message, nothing is handed to the desktop, and the screen stays
    // open.
    QCOMPARE(m_fixture.messages->shown, QStringList{message});
    QVERIFY((*m_shell)->opened.isEmpty());
}

void tst_HelpResources::glossaryReloadedAtEveryOpening()
{
    openScreen([](TfrmHelpResources &screen) {
        QCOMPARE(screen.wwDBRichEdit1->toPlainText().trimmed(),
                 QStringLiteral("Glossary of the fixture"));
        screen.ntbHelp->setCurrentIndex(1);
        screen.wwDBRichEdit1->setFocus();
        screen.wwDBRichEdit1->moveCursor(QTextCursor::Start);
        // The typed text stays in the editor; the check at the end shows the file never received
        // it.
        QTest::keyClicks(screen.wwDBRichEdit1, QStringLiteral("typed "));
        QVERIFY(screen.wwDBRichEdit1->toPlainText().startsWith(QStringLiteral("typed ")));
        // Undo goes back to the glossary, never past it to an empty page.
        for (int i = 0; i < 20; ++i)
            screen.wwDBRichEdit1->undo();
        QCOMPARE(screen.wwDBRichEdit1->toPlainText().trimmed(),
                 QStringLiteral("Glossary of the fixture"));
        // A second edit, which the next opening must discard.
        QTest::keyClicks(screen.wwDBRichEdit1, QStringLiteral("typed again "));
    });
    openScreen([](TfrmHelpResources &screen) {
        QCOMPARE(screen.wwDBRichEdit1->toPlainText().trimmed(),
                 QStringLiteral("Glossary of the fixture"));
    });
    // Read from the file at each opening, not kept from the first.
    writeGlossary("{\\rtf1 A newer glossary\\par}");
    openScreen([](TfrmHelpResources &screen) {
        QCOMPARE(screen.wwDBRichEdit1->toPlainText().trimmed(),
                 QStringLiteral("A newer glossary"));
    });
    QFile file(m_fixture.appPath() + TfrmHelpResources::glossaryFileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("{\\rtf1 A newer glossary\\par}"));
}

void tst_HelpResources::missingGlossaryLeavesThePageEmpty()
{
    // With the file gone, the page is left empty and no message appears.
    QVERIFY(QFile::remove(m_fixture.appPath() + TfrmHelpResources::glossaryFileName()));
    openScreen([](TfrmHelpResources &screen) {
        QVERIFY(screen.wwDBRichEdit1->toPlainText().isEmpty());
    });
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_HelpResources::everyOpeningStartsOnTheFirstPageAndRereadsTheDocuments()
{
    openScreen([](TfrmHelpResources &screen) {
        QCOMPARE(screen.wwDBGrid1->model()->rowCount(), 4);
        // The first opening leaves the screen on All Resources; then a fifth document is added.
        // The next opening must start on page 0 and query sqlAllHelpDocs again.
        screen.ntbHelp->setCurrentIndex(2);
    });
    m_fixture.exec({QStringLiteral("INSERT INTO HelpDocs (DocName, DocPath, SOPID) "
                                   "VALUES ('Allergen Matrix', 'Forms\\', 7)")});
    openScreen([](TfrmHelpResources &screen) {
        QCOMPARE(screen.ntbHelp->currentIndex(), 0);
        QCOMPARE(screen.wwDBGrid1->model()->rowCount(), 5);
        QVERIFY(column(Data->sqlAllHelpDocs, QStringLiteral("DocName"))
                    .contains(QStringLiteral("Allergen Matrix")));
    });
}

void tst_HelpResources::leavesHelpDocsRangedAndTheQueryClosed()
{
    standOnSop(1);
    openScreen([](TfrmHelpResources &screen) { screen.btnClose->click(); });
    // Closing leaves tblHelpDocs ranged to the SOP that was current, closes sqlAllHelpDocs and
    // does not move tblSOPListing.
    QVERIFY(Data->tblHelpDocs->hasRange());
    QCOMPARE(column(Data->tblHelpDocs, QStringLiteral("SOPID")), (QStringList{"1", "1"}));
    QVERIFY(!Data->sqlAllHelpDocs->isActive());
    QCOMPARE(currentSopId(), 1);

    // The next opening ranges to its own SOP, whatever the last one left.
    standOnSop(3);
    // Opens and closes with no action, which still ranges tblHelpDocs to SOP 3.
    openScreen([](TfrmHelpResources &) {});
    QCOMPARE(column(Data->tblHelpDocs, QStringLiteral("SOPID")), (QStringList{"3", "3"}));
    QVERIFY(!Data->sqlAllHelpDocs->isActive());
}

void tst_HelpResources::closeFormAndCloseBox()
{
    {
        TfrmHelpResources screen;
        screen.show();
        // Close Form accepts the dialog and the close box rejects it; both close sqlAllHelpDocs,
        // which is open while the screen is shown.
        screen.btnClose->click();
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QVERIFY(!Data->sqlAllHelpDocs->isActive());
    }
    {
        TfrmHelpResources screen;
        screen.show();
        QVERIFY(Data->sqlAllHelpDocs->isActive());
        screen.close();
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QVERIFY(!Data->sqlAllHelpDocs->isActive());
    }
}

void tst_HelpResources::displayFoodCodeFromEveryPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("sopId");
    QTest::addColumn<int>("foodCodeRows");
    QTest::newRow("Current SOP Resources") << 0 << 3 << 1;
    // The Glossary row uses SOP 1 to show that the button follows the current SOP, not the page;
    // SOP 7 has no FoodCode row.
    QTest::newRow("Glossary") << 1 << 1 << 1;
    QTest::newRow("All Resources") << 2 << 3 << 1;
    QTest::newRow("SOP without food code") << 0 << 7 << 0;
}

void tst_HelpResources::displayFoodCodeFromEveryPage()
{
    QFETCH(int, page);
    QFETCH(int, sopId);
    QFETCH(int, foodCodeRows);
    // Registers a bare dialog under the food-code display's class name, so showing it reaches
    // everyScreen with that name.
    kit::ScreenRegistry::add(QStringLiteral("TfrmDisplayFoodLaw"), [] {
        auto *d = new QDialog;
        d->setObjectName(QStringLiteral("TfrmDisplayFoodLaw"));
        return d;
    });
    // A range no row matches; the counts below show the button ranged tblFoodCode to the current
    // SOP before the display opened.
    Data->tblFoodCode->setRange({999});
    standOnSop(sopId);
    ScopedScreens screens;
    QStringList seen;
    screens->everyScreen = [&](const QString &className, QDialog &d) {
        if (auto *screen = qobject_cast<TfrmHelpResources *>(&d)) {
            screen->ntbHelp->setCurrentIndex(page);
            screen->btnFoodLaw->click();
            // Recorded after the food-code display has closed: the help screen is still open.
            seen << (screen->isVisible() ? "still open" : "closed");
        } else {
            // What the food-code display finds when it opens.
            seen << className << QString::number(Data->tblFoodCode->recordCount())
                 << column(Data->tblFoodCode, QStringLiteral("SOPDetailID")).join(',');
        }
        return int(QDialog::Rejected);
    };
    kit::ScreenRegistry::show(QStringLiteral("TfrmHelpResources"));
    QCOMPARE(screens->shown, (QStringList{"TfrmHelpResources", "TfrmDisplayFoodLaw"}));
    // The display is seen first, with its row count and keys; the help screen's state follows once
    // the display has closed.
    QCOMPARE(seen, (QStringList{"TfrmDisplayFoodLaw", QString::number(foodCodeRows),
                                foodCodeRows ? QString::number(sopId) : QString(),
                                "still open"}));
    QVERIFY(Data->tblFoodCode->hasRange());
    QCOMPARE(currentSopId(), sopId);
}

void tst_HelpResources::helpPage()
{
    ShellFixture::checkHelpPage(QStringLiteral(VELMORA_APP_DIR), TfrmHelpResources::HelpContext);
}

void tst_HelpResources::useShippedCatalogue()
{
    // A copy of the shipped database, with the program folder's help documents and glossary.
    delete Data;
    const QString database = QDir(m_fixture.path()).filePath(TData::databaseFileName());
    QVERIFY(QFile::remove(database));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_APP_DIR "/Data/Velmora.sqlite"), database));
    // Owner read and write, so the copy can be opened for writing.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    Data = new TData;
    m_fixture.connect();
    // AppPath now points at the program folder itself, so the shipped HelpResources and glossary
    // are used.
    Data->AppPath = QDir(QStringLiteral(VELMORA_APP_DIR)).absolutePath() + QLatin1Char('/');
}

void tst_HelpResources::shippedGlossaryLooksAsDesigned()
{
    useShippedCatalogue();
    openScreen([](TfrmHelpResources &screen) {
        screen.ntbHelp->setCurrentIndex(1);
        // Shown from its title, not from wherever loading left the cursor.
        QCOMPARE(screen.wwDBRichEdit1->textCursor().position(), 0);
        QCOMPARE(screen.wwDBRichEdit1->verticalScrollBar()->value(), 0);
        QTextDocument *doc = screen.wwDBRichEdit1->document();
        // More than 20000 characters shows that the whole glossary was loaded.
        QVERIFY(doc->characterCount() > 20000);
        bool navyHeading = false;
        bool timesBody = false;
        bool arial = false;
        QStringList numbers;
        // Scans every fragment for three looks: bold navy headings, plain Times New Roman body
        // text and some Arial.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                const QStringList families = f.fontFamilies().toStringList();
                const QString family = families.value(0);
                if (family == QStringLiteral("Arial"))
                    arial = true;
                if (family == QStringLiteral("Times New Roman") && !f.font().bold())
                    timesBody = true;
                if (f.foreground().color() == QColor(0, 0, 128) && f.font().bold())
                    navyHeading = true;
            }
            const QString text = b.text();
            // A block starting "(n)" is a numbered definition; the number is the text between the
            // brackets, and ")" must come after at least one character.
            if (text.startsWith(QLatin1Char('(')) && text.indexOf(QLatin1Char(')')) > 1)
                numbers << text.mid(1, text.indexOf(QLatin1Char(')')) - 1);
        }
        QVERIFY(navyHeading);
        QVERIFY(timesBody);
        QVERIFY(arial);
        // The definitions are numbered 1, 2, 3, ... without a gap.
        QVERIFY(numbers.size() > 100);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), QString::number(i + 1));
        // Its tables are tables of the text, not pictures of them.
        int tables = 0;
        QTextCursor cursor(doc);
        QSet<QTextTable *> seen;
        // A table contains many blocks, so seen makes each table count once.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            cursor.setPosition(b.position());
            if (QTextTable *t = cursor.currentTable(); t && !seen.contains(t)) {
                seen.insert(t);
                ++tables;
                QVERIFY(t->columns() >= 2);
                // Whole on the page, without a horizontal scroll bar to reach the last column.
                const qreal width = doc->documentLayout()->frameBoundingRect(t).right();
                QVERIFY2(width <= screen.wwDBRichEdit1->viewport()->width(),
                         qPrintable(QString::number(width)));
            }
        }
        QVERIFY(tables >= 2);
        const QString text = doc->toPlainText();
        QVERIFY(text.contains(QStringLiteral("non-TCS food")));
        QVERIFY(!text.contains(QStringLiteral("**")));
    });
}

void tst_HelpResources::everyShippedDocumentOpensAnExistingFile()
{
    useShippedCatalogue();
    int rows = 0;
    openScreen([&rows](TfrmHelpResources &screen) {
        screen.ntbHelp->setCurrentIndex(2);
        kit::Query *all = Data->sqlAllHelpDocs;
        rows = all->recordCount();
        // Walks every All Resources row from First and presses both View buttons on each, so every
        // catalogue entry needs an existing PDF and RTF.
        screen.wwDBNavigator1->button(kit::DbNavigator::First)->click();
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(all->currentRow(), row);
            screen.btnOpenDocument->click();
            screen.btnRTFDoc->click();
            screen.wwDBNavigator1->click(kit::DbNavigator::Next);
        }
    });
    QVERIFY(rows > 20);
    const QStringList files = localFiles((*m_shell)->opened);
    // Two files per row means no press was refused, and each of them must exist as a file.
    QCOMPARE(files.size(), 2 * rows);
    for (const QString &file : files)
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    QVERIFY2(m_fixture.messages->shown.isEmpty(),
             qPrintable(m_fixture.messages->shown.join(QLatin1Char('\n'))));
}

// The screens are widgets, so the test needs a GUI application.
QTEST_MAIN(tst_HelpResources)
#include "tst_helpresources.moc"
