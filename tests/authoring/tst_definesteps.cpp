#include "DefineStepsFixture.h"

#include <authoring/AuthoringScreens.h>
#include <authoring/DefineSteps.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedFileDialogs.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/LookupCombo.h>
#include <kit/widgets/PictureView.h>
#include <kit/widgets/ScreenGeometry.h>

#include <FixtureText.h>
#include <PictureFixtures.h>

#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QScrollBar>
#include <GridTexts.h>
#include <QTest>
#include <QToolButton>

#include <memory>

using ScopedDialogs = kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs>;
using Nav = kit::DbNavigator;

namespace {

constexpr int kStepColumn = 2;

QStringList visibleButtons(const Nav &navigator)
{
    QStringList names;
    for (int b = 0; b < Nav::ButtonCount; ++b) {
        if (!navigator.button(Nav::Button(b))->isHidden())
            names << Nav::suffix(Nav::Button(b));
    }
    return names;
}

QStringList titles(const kit::DataGrid &grid)
{
    QStringList texts;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        texts << grid.model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

} // namespace

// Opening the screen, its look, the cascade of its three grids and the pictures of its items.
// Help and Copy Lists are tested in tst_definestepsedits.
class tst_DefineSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registeredForTheMainWindow();
    void window();
    void openingPlace_data();
    void openingPlace();
    void gridsAndNavigators();
    void focusOnTheItemGrid();
    void longInstructionShownFromItsStart();
    void cascadeOnOpening_data();
    void cascadeOnOpening();
    void movingToAnotherSopAndStep();
    void pictureBlankedBeforeTheNewItemsShow();
    void sopList_data();
    void sopList();
    void canBeModifiedCannotBeChanged();
    void deletingAnSopLeavesItsSteps();
    void newStepTakesTheSopInHand();
    void loadImageOnStepWithoutItems();
    void loadImageDuringInsert();
    void loadImageReplacesThePicture();
    void loadImageCancelled();
    void loadImageNotAPicture_data();
    void loadImageNotAPicture();
    void loadImageMissingFile();
    void loadImageScalesALargePicture();
    void loadImageKeepsTextTypedInAnOpenCell();
    void closingPostsWhatWasTyped();
    void pictureMovesInProportion();

private:
    QString writePicture(const QString &name, int width, int height, Qt::GlobalColor colour);
    QByteArray storedPicture(const QString &item) const;
    void checkHome() const;

    DefineStepsFixture m_fixture;
    std::unique_ptr<ScopedDialogs> m_dialogs;
};

void tst_DefineSteps::initTestCase()
{
    registerAuthoringScreens();
}

void tst_DefineSteps::init()
{
    m_fixture.setUp();
    m_dialogs = std::make_unique<ScopedDialogs>();
}

void tst_DefineSteps::cleanup()
{
    m_dialogs.reset();
    m_fixture.tearDown();
}

QString tst_DefineSteps::writePicture(const QString &name, int width, int height,
                                      Qt::GlobalColor colour)
{
    return velmora::test::writeFile(QDir(m_fixture.path()).filePath(name),
                                    velmora::test::jpegBytes(width, height, colour));
}

QByteArray tst_DefineSteps::storedPicture(const QString &item) const
{
    const auto rows = m_fixture.stored(
        QStringLiteral("SELECT ItemPicture FROM SOPLists WHERE ItemListing = '%1'").arg(item));
    return rows.isEmpty() ? QByteArray() : rows.first().value(0).toByteArray();
}

void tst_DefineSteps::checkHome() const
{
    QCOMPARE(QDir::currentPath() + QDir::separator(), m_fixture.appPath());
}

void tst_DefineSteps::registeredForTheMainWindow()
{
    ShellFixture::checkOpensByName(QStringLiteral("TfrmDefineSOPSteps"));
}

void tst_DefineSteps::window()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Define SOP Steps"));
    QCOMPARE(screen.size(), kit::clientSizeOf(QSize(882, 606)));
    // Where it was laid out, not centred on the screen, as far as the screen lets it.
    QCOMPARE(screen.pos(), TfrmDefineSOPSteps::openingPlace(
                               QGuiApplication::primaryScreen()->availableGeometry()));
    QVERIFY(screen.minimumSize() != screen.maximumSize());
    QCOMPARE(screen.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(screen.font().pixelSize(), 11);
    QCOMPARE(screen.helpContext(), 0);
    QVERIFY(screen.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    QCOMPARE(screen.Button1->text(), QStringLiteral("Copy Lists"));
    QCOMPARE(screen.RzBitBtn1->text(), QStringLiteral("Load Image"));
    QCOMPARE(screen.Button2->text(), QStringLiteral("Help "));
    QCOMPARE(screen.Button2->font().family(), QStringLiteral("Arial"));
    // Arial 10 points: 13 pixels.
    QCOMPARE(screen.Button2->font().pixelSize(), 13);
    QCOMPARE(screen.imgLoaded->size(), QSize(124, 115));
    QVERIFY(screen.fldHelp->isHidden());
    QCOMPARE(screen.fldHelp->editorWindowCaption(), QStringLiteral("SOP Help File"));
    QVERIFY(!screen.fldHelp->isReadOnly());
    QCOMPARE(screen.wwDBRichEdit1->size(), QSize(771, 156));
    QCOMPARE(screen.wwDBRichEdit1->editorWindowCaption(), QStringLiteral("Edit Rich Text"));
    QCOMPARE(screen.wwDBRichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(screen.wwDBRichEdit1->font().family(), QStringLiteral("Arial"));
    QCOMPARE(screen.wwDBRichEdit1->toPlainText(), QStringLiteral("Mark the hand sinks."));
}

void tst_DefineSteps::openingPlace_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("large screen") << QRect(0, 0, 1600, 1200) << QPoint(311, 208);
    QTest::newRow("exactly large enough") << QRect(0, 0, 1193, 814) << QPoint(311, 208);
    QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024) << QPoint(311, 208);
    QTest::newRow("1024 x 768 with a task bar")
        << QRect(0, 0, 1024, 728) << QPoint(1024 - 882, 728 - 606);
    QTest::newRow("task bar on the left") << QRect(400, 0, 1200, 900) << QPoint(400, 208);
    QTest::newRow("second screen") << QRect(1600, 0, 1600, 1200) << QPoint(1600, 208);
    QTest::newRow("smaller than the window") << QRect(0, 0, 800, 600) << QPoint(0, 0);
}

void tst_DefineSteps::openingPlace()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(TfrmDefineSOPSteps::openingPlace(available), place);
}

void tst_DefineSteps::gridsAndNavigators()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    const QStringList all{"First", "PriorPage", "Prior", "Next", "NextPage", "Last", "Insert",
                          "Delete", "Edit", "Post", "Cancel", "Refresh", "SaveBookmark",
                          "RestoreBookmark"};
    QCOMPARE(visibleButtons(*screen.wwDBNavigator3), all);
    QCOMPARE(visibleButtons(*screen.wwDBNavigator2), all);
    QCOMPARE(visibleButtons(*screen.wwDBNavigator1), all.mid(0, 11));
    QCOMPARE(screen.wwDBNavigator3->dataset(), Data->tblSOPListing);
    QCOMPARE(screen.wwDBNavigator2->dataset(), Data->tblSOPSteps);
    QCOMPARE(screen.wwDBNavigator1->dataset(), Data->tblSOPLists);

    QCOMPARE(titles(*screen.wwDBGrid1), (QStringList{"SOP", "CanBeModified"}));
    QVERIFY(!screen.wwDBGrid1->isEditingEnabled());
    QVERIFY(!screen.wwDBGrid1->isInsertKeyEnabled());
    QVERIFY(!screen.wwDBGrid1->isDeleteKeyEnabled());
    QVERIFY(screen.wwDBGrid1->tableModel()->isCheckColumn(1));

    QCOMPARE(titles(*screen.wwDBGrid2), (QStringList{"Order", "SOPId", "SOPStepID", "Ver."}));
    QCOMPARE(titles(*screen.grdLists), (QStringList{"Selected", "Item", "Create "}));
    for (kit::DataGrid *grid : {screen.wwDBGrid2, screen.grdLists}) {
        QVERIFY(grid->isEditingEnabled());
        QVERIFY(grid->isInsertKeyEnabled());
        QVERIFY(grid->isDeleteKeyEnabled());
    }
    QVERIFY(screen.wwDBGrid2->tableModel()->isCheckColumn(3));
    // Selected shows the field's text; Create is a check box.
    QVERIFY(!screen.grdLists->tableModel()->isCheckColumn(0));
    QCOMPARE(gridColumnTexts(*screen.grdLists, 0), (QStringList{"True", "False"}));
    QVERIFY(screen.grdLists->tableModel()->isCheckColumn(2));
    for (kit::DataGrid *grid : {screen.wwDBGrid1, screen.wwDBGrid2, screen.grdLists}) {
        QVERIFY(grid->verticalHeader()->isVisible());
        QVERIFY(!grid->horizontalHeader()->sectionsClickable());
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
}

void tst_DefineSteps::focusOnTheItemGrid()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    QCOMPARE(screen.focusWidget(), screen.grdLists);
}

void tst_DefineSteps::longInstructionShownFromItsStart()
{
    QStringList paragraphs;
    for (int i = 1; i <= 40; ++i)
        paragraphs << QStringLiteral("Line %1 of the instruction.").arg(i);
    m_fixture.exec({QStringLiteral("UPDATE SOPSteps SET StepDetail = %1 WHERE SOPStepID = 10")
                        .arg(velmora::test::sqlText(
                            QString::fromLatin1(velmora::test::rtfParagraphs(paragraphs))))});
    // The step in hand is another SOP's until the screen ranges the steps.
    Data->tblSOPSteps->refresh();
    Data->tblSOPSteps->last();
    TfrmDefineSOPSteps screen;
    screen.show();
    QCOMPARE(DefineStepsFixture::currentKey(Data->tblSOPSteps, "SOPStepID"), 10);
    QVERIFY(screen.wwDBRichEdit1->verticalScrollBar()->maximum() > 0);
    QCOMPARE(screen.wwDBRichEdit1->verticalScrollBar()->value(), 0);
}

void tst_DefineSteps::cascadeOnOpening_data()
{
    QTest::addColumn<int>("sop");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("first step with a picture")
        << 1 << QStringList{"10", "11"} << QStringList{"Soap", "Towels"} << QSize(40, 30);
    QTest::newRow("another SOP")
        << 2 << QStringList{"20", "21"} << QStringList{"Ice bath", "Shallow pans", "Stirring"}
        << QSize(50, 40);
    QTest::newRow("SOP without steps") << 3 << QStringList() << QStringList() << QSize();
}

void tst_DefineSteps::cascadeOnOpening()
{
    QFETCH(int, sop);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, items);
    QFETCH(QSize, picture);
    DefineStepsFixture::standOnSop(sop);
    TfrmDefineSOPSteps screen;
    screen.show();
    QCOMPARE(gridColumnTexts(*screen.wwDBGrid2, kStepColumn), steps);
    QCOMPARE(gridColumnTexts(*screen.grdLists, 1), items);
    QCOMPARE(screen.imgLoaded->isEmpty(), picture.isEmpty());
    if (!picture.isEmpty())
        QCOMPARE(screen.imgLoaded->image().size(), picture);
    // The SOP in hand stays the current SOP.
    QCOMPARE(DefineStepsFixture::currentKey(Data->tblSOPListing, "SOPId"), sop);
}

void tst_DefineSteps::movingToAnotherSopAndStep()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    DefineStepsFixture::clickRow(*screen.wwDBGrid1, 1);
    QCOMPARE(gridColumnTexts(*screen.wwDBGrid2, kStepColumn),
             (QStringList{"20", "21"}));
    QCOMPARE(gridColumnTexts(*screen.grdLists, 1),
             (QStringList{"Ice bath", "Shallow pans", "Stirring"}));
    QCOMPARE(screen.imgLoaded->image().size(), QSize(50, 40));
    QCOMPARE(screen.wwDBRichEdit1->toPlainText(), QStringLiteral("Cool in two stages."));

    DefineStepsFixture::clickRow(*screen.grdLists, 1);
    QVERIFY(screen.imgLoaded->isEmpty());
    DefineStepsFixture::clickRow(*screen.grdLists, 0);
    QCOMPARE(screen.imgLoaded->image().size(), QSize(50, 40));

    DefineStepsFixture::clickRow(*screen.wwDBGrid2, 1);
    QCOMPARE(gridColumnTexts(*screen.grdLists, 1),
             (QStringList{"Probe", "Log sheet"}));
    QVERIFY(screen.imgLoaded->isEmpty());
    QCOMPARE(DefineStepsFixture::currentKey(Data->tblSOPSteps, "SOPStepID"), 21);

    DefineStepsFixture::clickRow(*screen.wwDBGrid1, 2);
    QCOMPARE(screen.wwDBGrid2->model()->rowCount(), 0);
    QCOMPARE(screen.grdLists->model()->rowCount(), 0);
    QVERIFY(screen.imgLoaded->isEmpty());

    DefineStepsFixture::clickRow(*screen.wwDBGrid1, 0);
    QCOMPARE(gridColumnTexts(*screen.grdLists, 1), (QStringList{"Soap", "Towels"}));
    QCOMPARE(screen.imgLoaded->image().size(), QSize(40, 30));
}

void tst_DefineSteps::pictureBlankedBeforeTheNewItemsShow()
{
    DefineStepsFixture::standOnSop(2);
    TfrmDefineSOPSteps screen;
    screen.show();
    QVERIFY(!screen.imgLoaded->isEmpty());
    QList<bool> blankWhenReread;
    connect(Data->tblSOPLists, &kit::Dataset::dataReread, this,
            [&] { blankWhenReread << screen.imgLoaded->isEmpty(); });
    DefineStepsFixture::clickRow(*screen.wwDBGrid2, 1);
    QVERIFY(!blankWhenReread.isEmpty());
    QVERIFY(blankWhenReread.first());
}

void tst_DefineSteps::sopList_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("required-SOP filter") << true << QStringList{"Washing Hands", "Thawing"};
    QTest::newRow("no filter") << false << QStringList{"Washing Hands", "Cooling", "Thawing"};
}

void tst_DefineSteps::sopList()
{
    QFETCH(bool, required);
    QFETCH(QStringList, listed);
    if (required)
        ShellFixture::filterToRequiredSops();
    TfrmDefineSOPSteps screen;
    screen.show();
    QCOMPARE(gridColumnTexts(*screen.wwDBGrid1, 0), listed);
    QCOMPARE(Data->tblSOPListing->isFiltered(), required);
    QVERIFY(!Data->tblSOPListing->hasRange());
}

void tst_DefineSteps::canBeModifiedCannotBeChanged()
{
    DefineStepsFixture::standOnSop(2);
    TfrmDefineSOPSteps screen;
    screen.show();
    kit::DataGrid *grid = screen.wwDBGrid1;
    const QModelIndex box = grid->model()->index(1, 1);
    QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    const QRect cell = grid->visualRect(box);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Browse);
    QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(m_fixture.stored(QStringLiteral("SELECT CanBeModified FROM SOPListing "
                                             "WHERE SOPId = 2"))
                 .first()
                 .value(0)
                 .toInt(),
             0);
}

void tst_DefineSteps::deletingAnSopLeavesItsSteps()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    m_fixture.messages->answers.push_back(true);
    screen.wwDBNavigator3->button(Nav::Delete)->click();
    QCOMPARE(m_fixture.messages->confirmed, QStringList{QStringLiteral("Delete record?")});
    QVERIFY(m_fixture.stored(QStringLiteral("SELECT 1 FROM SOPListing WHERE SOPId = 1"))
                .isEmpty());
    QCOMPARE(m_fixture.stored(QStringLiteral("SELECT COUNT(*) FROM SOPSteps WHERE SOPId = 1"))
                 .first()
                 .value(0)
                 .toInt(),
             2);
    QCOMPARE(m_fixture.storedItemTexts(10), (QStringList{"Soap", "Towels"}));
    QCOMPARE(m_fixture.stored(QStringLiteral("SELECT COUNT(*) FROM HelpFile")).first().value(0),
             QVariant(1));
    // The next SOP is in hand, with its steps.
    QCOMPARE(gridColumnTexts(*screen.wwDBGrid2, kStepColumn),
             (QStringList{"20", "21"}));
}

void tst_DefineSteps::newStepTakesTheSopInHand()
{
    DefineStepsFixture::standOnSop(2);
    TfrmDefineSOPSteps screen;
    screen.show();
    screen.wwDBGrid2->setFocus();
    QTest::keyClick(screen.wwDBGrid2, Qt::Key_Insert);
    QCOMPARE(Data->tblSOPSteps->state(), kit::DatasetState::Insert);
    // A new step has no items yet, and no picture.
    QCOMPARE(screen.grdLists->model()->rowCount(), 0);
    QVERIFY(screen.imgLoaded->isEmpty());
    Data->tblSOPSteps->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(3);
    screen.wwDBNavigator2->button(Nav::Post)->click();
    const auto rows = m_fixture.stored(QStringLiteral(
        "SELECT SOPId, Completed, Verification FROM SOPSteps WHERE SortOrder = 3"));
    QCOMPARE(rows, (QList<QVariantList>{{2, 0, 0}}));
}

void tst_DefineSteps::loadImageOnStepWithoutItems()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    DefineStepsFixture::clickRow(*screen.wwDBGrid2, 1);
    QCOMPARE(screen.grdLists->model()->rowCount(), 0);
    const QString file = writePicture(QStringLiteral("sink.jpg"), 60, 45, Qt::green);
    (*m_dialogs)->answers.push_back(file);
    QTest::mouseClick(screen.RzBitBtn1, Qt::LeftButton);

    QCOMPARE((*m_dialogs)->filters, QStringList{QStringLiteral("JPG Files|*.JPG; *.JPEG")});
    const auto rows = m_fixture.stored(QStringLiteral(
        "SELECT ItemSelected, ItemListing, ItemPicture FROM SOPLists WHERE SOPStepId = 11"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0), QVariant(0));
    QVERIFY(rows[0].value(1).isNull());
    // The view's own encoding, not the file.
    const QByteArray bytes = rows[0].value(2).toByteArray();
    QVERIFY(bytes.startsWith("\xFF\xD8"));
    QVERIFY(!bytes.contains(velmora::test::FixtureComment));
    QCOMPARE(QImage::fromData(bytes).size(), QSize(60, 45));
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
    QCOMPARE(screen.grdLists->model()->rowCount(), 1);
    QCOMPARE(screen.imgLoaded->image().size(), QSize(60, 45));
    QVERIFY(m_fixture.messages->shown.isEmpty());
    checkHome();
}

void tst_DefineSteps::loadImageDuringInsert()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    screen.wwDBNavigator1->button(Nav::Insert)->click();
    Data->tblSOPLists->fieldByName(QStringLiteral("ItemListing"))
        ->setAsString(QStringLiteral("Gloves"));
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("gloves.jpg"), 30, 20, Qt::cyan));
    screen.RzBitBtn1Click();
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
    const auto rows = m_fixture.stored(QStringLiteral(
        "SELECT SOPStepId, ItemSelected, ItemPicture FROM SOPLists WHERE ItemListing = "
        "'Gloves'"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0), QVariant(10));
    QCOMPARE(rows[0].value(1), QVariant(0));
    QCOMPARE(QImage::fromData(rows[0].value(2).toByteArray()).size(), QSize(30, 20));
    QCOMPARE(m_fixture.storedItemTexts(10), (QStringList{"Soap", "Towels", "Gloves"}));
}

void tst_DefineSteps::loadImageReplacesThePicture()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("bar.JPEG"), 70, 10, Qt::gray));
    screen.RzBitBtn1Click();
    QCOMPARE(QImage::fromData(storedPicture(QStringLiteral("Soap"))).size(), QSize(70, 10));
    QCOMPARE(m_fixture.storedItemTexts(10), (QStringList{"Soap", "Towels"}));
    QVERIFY(m_fixture.messages->confirmed.isEmpty());
}

void tst_DefineSteps::loadImageCancelled()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    const QByteArray before = storedPicture(QStringLiteral("Soap"));
    QDir::setCurrent(m_fixture.path());
    screen.RzBitBtn1Click();
    QCOMPARE((*m_dialogs)->filters.size(), 1);
    QCOMPARE(storedPicture(QStringLiteral("Soap")), before);
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
    QCOMPARE(screen.imgLoaded->image().size(), QSize(40, 30));
    checkHome();
}

void tst_DefineSteps::loadImageNotAPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QStringLiteral("notes.jpg") << QByteArray("just some words\n");
    QTest::newRow("empty file") << QStringLiteral("empty.jpg") << QByteArray();
    QImage png(20, 20, QImage::Format_RGB32);
    png.fill(Qt::yellow);
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    QTest::newRow("PNG under a JPEG name") << QStringLiteral("shot.jpg") << pngBytes;
    // An interrupted copy: the picture decodes, its missing part grey.
    const QByteArray whole = velmora::test::jpegBytes(200, 150, Qt::darkGreen);
    QTest::newRow("JPEG cut short") << QStringLiteral("cut.jpg") << whole.left(whole.size() - 40);
}

void tst_DefineSteps::loadImageNotAPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    TfrmDefineSOPSteps screen;
    screen.show();
    const QByteArray before = storedPicture(QStringLiteral("Soap"));
    const QString file = velmora::test::writeFile(QDir(m_fixture.path()).filePath(name), bytes);
    (*m_dialogs)->answers.push_back(file);
    QTest::mouseClick(screen.RzBitBtn1, Qt::LeftButton);
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QVERIFY(m_fixture.messages->shown.first().contains(QDir::toNativeSeparators(file)));
    // What was on show before is not stored in its place.
    QVERIFY(screen.imgLoaded->isEmpty());
    QCOMPARE(storedPicture(QStringLiteral("Soap")), before);
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
    QCOMPARE(m_fixture.storedItemTexts(10), (QStringList{"Soap", "Towels"}));
    checkHome();
}

void tst_DefineSteps::loadImageMissingFile()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    const QByteArray before = storedPicture(QStringLiteral("Soap"));
    const QString missing = QDir(m_fixture.path()).filePath(QStringLiteral("typed.jpg"));
    (*m_dialogs)->answers.push_back(missing);
    QTest::mouseClick(screen.RzBitBtn1, Qt::LeftButton);
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QVERIFY(m_fixture.messages->shown.first().contains(missing));
    QCOMPARE(storedPicture(QStringLiteral("Soap")), before);
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
    checkHome();
}

void tst_DefineSteps::loadImageScalesALargePicture()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("wide.jpg"), 5000, 60, Qt::red));
    screen.RzBitBtn1Click();
    const QSize side(kit::PictureView::MaxPictureSide, 49);
    QCOMPARE(QImage::fromData(storedPicture(QStringLiteral("Soap"))).size(), side);
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_DefineSteps::loadImageKeepsTextTypedInAnOpenCell()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    DefineStepsFixture::clickRow(*screen.wwDBGrid2, 1);
    kit::DataGrid *items = screen.grdLists;
    items->setFocus();
    QTest::keyClick(items, Qt::Key_Insert);
    items->setCurrentIndex(items->model()->index(0, 1));
    for (const QChar c : QStringLiteral("Sign"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("sign.jpg"), 30, 30, Qt::white));
    QTest::mouseClick(screen.RzBitBtn1, Qt::LeftButton);
    const auto rows = m_fixture.stored(
        QStringLiteral("SELECT ItemListing, ItemPicture FROM SOPLists WHERE SOPStepId = 11"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0).toString(), QStringLiteral("Sign"));
    QCOMPARE(QImage::fromData(rows[0].value(1).toByteArray()).size(), QSize(30, 30));
}

void tst_DefineSteps::closingPostsWhatWasTyped()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    Data->tblSOPLists->edit();
    Data->tblSOPLists->fieldByName(QStringLiteral("ItemListing"))
        ->setAsString(QStringLiteral("Liquid soap"));
    Data->tblSOPSteps->edit();
    Data->tblSOPSteps->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(5);
    screen.reject();
    QVERIFY(!screen.isVisible());
    QCOMPARE(m_fixture.storedItemTexts(10), (QStringList{"Liquid soap", "Towels"}));
    QCOMPARE(m_fixture.stored(QStringLiteral("SELECT SortOrder FROM SOPSteps WHERE SOPStepID = "
                                             "10"))
                 .first()
                 .value(0),
             QVariant(5));
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
    // The ranges stay for the next screen.
    QVERIFY(Data->tblSOPSteps->hasRange());
    QVERIFY(Data->tblSOPLists->hasRange());
}

void tst_DefineSteps::pictureMovesInProportion()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    const QRect picture = screen.imgLoaded->geometry();
    const QRect grid = screen.wwDBGrid1->geometry();
    const QRect editor = screen.wwDBRichEdit1->geometry();
    const QSize design = screen.size();
    screen.resize(design * 2);
    const QPoint centre = screen.imgLoaded->geometry().center();
    QVERIFY(qAbs(centre.x() - picture.center().x() * 2) <= 2);
    QVERIFY(qAbs(centre.y() - picture.center().y() * 2) <= 2);
    QCOMPARE(screen.imgLoaded->size(), picture.size());
    QCOMPARE(screen.wwDBGrid1->geometry(), grid);
    QCOMPARE(screen.wwDBRichEdit1->geometry(), editor);
    screen.resize(design);
    QCOMPARE(screen.imgLoaded->geometry(), picture);
}

QTEST_MAIN(tst_DefineSteps)
#include "tst_definesteps.moc"
