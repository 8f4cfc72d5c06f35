/*
 * Builds the resources screen for the SOP that is current in tblSOPListing, on three pages: that
 * SOP's help documents, a glossary read from a rich-text file, and a read-only list of every help
 * document from sqlAllHelpDocs. FormShow ranges tblHelpDocs to the current SOPId and opens the
 * query, and FormClose closes it, so the query is open only while the screen shows. Both view
 * buttons go through openDocument, which reads DocPath and DocName from the dataset that matches
 * the current page. HelpDocumentPath::resolve then checks them and builds the path, and the screen
 * either shows the refusal or hands the file to the desktop shell.
 */
#include "HelpResources.h"

#include "HelpDocumentPath.h"

#include <data/SOPData.h>
#include <kit/richedit/RichEdit.h>
#include <kit/services/Messages.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/Shell.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>

namespace {

// The tab bar is held at this pixel height rather than sized by its style.
constexpr int kTabHeight = 22;

// Pages start without a parent; addTab in the constructor reparents them into ntbHelp, which then
// owns them.
QWidget *page(const char *name)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    return w;
}

int currentSopId()
{
    // The SOPId comes from whichever row tblSOPListing is on at the moment of the call, read as an
    // integer.
    return Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger();
}

// Ranges a detail table to the current SOP, as a parent's key always is.
void rangeToCurrentSop(kit::Table *table)
{
    // The earlier range is cleared before the new key is set; with SOPId 7, the table then holds
    // only the rows keyed 7.
    table->cancelRange();
    table->setRange({currentSopId()});
}

} // namespace

// Each widget is created with its parent, object name and rectangle. The label, grids, editor and
// navigator are parented to the pages, so the pages must be initialised first, which the member
// order in the header ensures.
TfrmHelpResources::TfrmHelpResources(QWidget *parent)
    : kit::Screen(parent)
    , ntbHelp(kit::placed(new QTabWidget(this), "ntbHelp", {5, 15, 681, 316}))
    , TabSheet1(page("TabSheet1"))
    , TabSheet3(page("TabSheet3"))
    , TabSheet2(page("TabSheet2"))
    , lblSOPName(kit::placed(new QLabel(TabSheet1), "lblSOPName", {3, 15, 671, 39}))
    , grdHelpDocs(kit::placed(new kit::DataGrid(TabSheet1), "grdHelpDocs", {31, 68, 616, 188}))
    , wwDBRichEdit1(kit::placed(new kit::RichEdit(TabSheet3), "wwDBRichEdit1", {15, 20, 646, 246}))
    , wwDBNavigator1(
          kit::placed(new kit::DbNavigator(TabSheet2), "wwDBNavigator1", {250, 10, 150, 25}))
    , wwDBGrid1(kit::placed(new kit::DataGrid(TabSheet2), "wwDBGrid1", {40, 40, 596, 231}))
    , btnFoodLaw(kit::placedButton(
          this, "btnFoodLaw", QStringLiteral("Display Food Code"), {15, 343, 138, 23}))
    , btnClose(
          kit::placedButton(this, "btnClose", QStringLiteral("Close Form"), {241, 343, 98, 23}))
    , btnOpenDocument(kit::placedButton(
          this, "btnOpenDocument", QStringLiteral("View PDF"), {448, 343, 108, 23}))
    , btnRTFDoc(
          kit::placedButton(this, "btnRTFDoc", QStringLiteral("View RTF"), {573, 343, 108, 23}))
{
    setObjectName(QStringLiteral("frmHelpResources"));
    setWindowTitle(QStringLiteral("SOP Additional Resources"));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 13));
    setHelpContext(HelpContext);

    // Pages are added in display order, so index 0 is TabSheet1, and openDocument relies on index
    // 0 meaning the current SOP's list.
    ntbHelp->addTab(TabSheet1, QStringLiteral("Current SOP Resources"));
    ntbHelp->addTab(TabSheet3, QStringLiteral("Glossary"));
    ntbHelp->addTab(TabSheet2, QStringLiteral("All Resources"));
    ntbHelp->setTabShape(QTabWidget::Rounded);
    ntbHelp->tabBar()->setFixedHeight(kTabHeight);
    ntbHelp->setCurrentIndex(0);

    lblSOPName->setFont(kit::pixelFont(QStringLiteral("Arial"), 13, true));
    // The SOP name comes from the database, so any markup characters in it are shown literally.
    lblSOPName->setTextFormat(Qt::PlainText);
    lblSOPName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblSOPName->setWordWrap(true);

    grdHelpDocs->setEditingEnabled(false);
    grdHelpDocs->setInsertKeyEnabled(false);
    grdHelpDocs->setDeleteKeyEnabled(false);
    grdHelpDocs->setColumns({{QStringLiteral("DocName"), 250, QStringLiteral("Document Name")}});
    grdHelpDocs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdHelpDocs->bind(Data->dsrHelpDocs);

    wwDBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wwDBRichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wwDBRichEdit1->setEditorWindowCaption(QStringLiteral("Edit Rich Text"));
    loadGlossary();

    wwDBNavigator1->setVisibleButtons({kit::DbNavigator::First, kit::DbNavigator::PriorPage,
                                       kit::DbNavigator::Prior, kit::DbNavigator::Next,
                                       kit::DbNavigator::NextPage, kit::DbNavigator::Last});
    // The navigator and the grid below share one data source, so both move the same current row.
    wwDBNavigator1->bind(Data->dsrAllHelpdocs);

    // The query's rows are not live: nothing can be typed into them.
    wwDBGrid1->setEditingEnabled(false);
    wwDBGrid1->setInsertKeyEnabled(false);
    wwDBGrid1->setDeleteKeyEnabled(false);
    wwDBGrid1->setColumns({{QStringLiteral("DocPath"), 40, QStringLiteral("Path")},
                           {QStringLiteral("DocName"), 150, QStringLiteral("Name")}});
    wwDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wwDBGrid1->bind(Data->dsrAllHelpdocs);

    setModalResult(btnClose, QDialog::Accepted);
    onClicked(btnFoodLaw, [this] { btnFoodLawClick(); });
    onClicked(btnOpenDocument, [this] { btnOpenDocumentClick(); });
    onClicked(btnRTFDoc, [this] { btnRTFDocClick(); });

    // Each entry is linked to the one after it, so Tab goes from View PDF to Display Food Code,
    // Close Form, the pages and then View RTF. The loop starts at 1 because the first entry has no
    // predecessor.
    QWidget *order[] = {btnOpenDocument, btnFoodLaw, btnClose, ntbHelp, btnRTFDoc};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The laid-out outer size is turned into a client size, and the screen cannot be resized.
    setFixedSize(kit::clientSizeOf(QSize(695, 418)));
}

TfrmHelpResources::~TfrmHelpResources() = default;

void TfrmHelpResources::loadGlossary()
{
    // AppPath is joined with no separator, so it must already end in one.
    QFile file(Data->AppPath + glossaryFileName());
    // A missing or unreadable glossary leaves the editor empty and shows no message.
    if (!file.open(QIODevice::ReadOnly))
        return;
    wwDBRichEdit1->setRtf(file.readAll());
    // The loaded glossary is where undo stops, and it is read from its beginning.
    wwDBRichEdit1->document()->clearUndoRedoStacks();
    wwDBRichEdit1->moveCursor(QTextCursor::Start);
}

void TfrmHelpResources::FormShow()
{
    // The range is set before the query opens. The label's name is read from the same
    // tblSOPListing row that supplied the SOPId.
    rangeToCurrentSop(Data->tblHelpDocs);
    Data->sqlAllHelpDocs->open();
    lblSOPName->setText(
        Data->tblSOPListing->fieldByName(QStringLiteral("SOPName"))->asString());
}

void TfrmHelpResources::FormClose()
{
    Data->sqlAllHelpDocs->close();
}

void TfrmHelpResources::btnFoodLawClick()
{
    // The range is set before the food-code screen is shown, so that screen works on this SOP's
    // rows.
    rangeToCurrentSop(Data->tblFoodCode);
    kit::ScreenRegistry::show(QStringLiteral("TfrmDisplayFoodLaw"));
}

void TfrmHelpResources::btnOpenDocumentClick()
{
    openDocument(QStringLiteral(".PDF"));
}

void TfrmHelpResources::btnRTFDocClick()
{
    openDocument(QStringLiteral(".RTF"));
}

// The cast gives both branches of the conditional a common pointer type, since tblHelpDocs and
// sqlAllHelpDocs are of different types.
void TfrmHelpResources::openDocument(const QString &extension)
{
    // The first page lists the SOP's documents; the glossary and the last page both take the
    // row chosen in the list of all documents.
    kit::Dataset *documents = ntbHelp->currentIndex() == 0
                                  ? static_cast<kit::Dataset *>(Data->tblHelpDocs)
                                  : Data->sqlAllHelpDocs;
    const QString docPath = documents->fieldByName(QStringLiteral("DocPath"))->asString();
    const QString docName = documents->fieldByName(QStringLiteral("DocName"))->asString();
    // For example, DocPath "Cooling\" and DocName "Log" with ".PDF" give AppPath +
    // "HelpResources/Cooling/Log.PDF", or "Log.pdf" beside it when only that spelling exists.
    const HelpDocumentPath::Result where =
        HelpDocumentPath::resolve(Data->AppPath, docPath, docName, extension);
    // A refused document is never handed to the shell; the user sees only the message that names
    // it.
    if (where.isRefused()) {
        kit::Messages::instance().showMessage(where.refusal);
        return;
    }
    kit::Shell::instance().openFile(where.path);
}
