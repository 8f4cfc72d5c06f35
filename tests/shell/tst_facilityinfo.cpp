#include "ShellFixture.h"

#include <data/SOPData.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/services/ScriptedFileDialogs.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/DbNumericEdit.h>
#include <kit/widgets/FontList.h>
#include <kit/widgets/PictureView.h>
#include <kit/services/ScreenRegistry.h>
#include <shell/FacilityInfo.h>
#include <shell/SOPMainMenu.h>
#include <shell/ShellScreens.h>
#include <shell/SmoothMenu.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

using kit::ScriptedFileDialogs;

namespace {

const QString kRtf = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Wash {\\fs32 hands}\\par}");

// The family the font list selects when a window opens: Arial, or what stands in for it.
QString arialEntry()
{
    kit::FontList list;
    if (list.selectByName(QStringLiteral("Arial")))
        return list.selectedName();
    list.selectByName(QFontInfo(QFont(QStringLiteral("Arial"))).family());
    return list.selectedName();
}

// Another installed font than the one the list selects at first.
QString otherFont()
{
    kit::FontList list;
    const QString first = arialEntry();
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemText(i) != first)
            return list.itemText(i);
    }
    return QString();
}

// A pixel of the dark green fixture logo, give or take what the JPEG encoding moves.
bool isDarkGreen(const QColor &c)
{
    return c.red() < 24 && c.blue() < 24 && qAbs(c.green() - 128) < 24;
}

QVariant fieldValue(kit::Table *table, const QString &name)
{
    return table->fieldByName(name)->value();
}

QString memoAt(kit::Table *table, const QString &field, int row)
{
    table->cancelRange();
    table->first();
    table->moveBy(row);
    return table->fieldByName(field)->asString();
}

} // namespace

class tst_FacilityInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndControls();
    void places_data();
    void places();
    void emptyTableOpening();
    void openingShowsTheStoredRecord();
    void openingWithoutALogoShowsNone();
    void save_data();
    void save();
    void fontNameLongerThanTheField();
    void storedFontIsThePlainFamilyName();
    void emptyMemosAreLeftAlone();
    void damagedTextsKeepTheirStoredForm();
    void failedTextPostIsReportedAndTheLoopGoesOn();
    void failedFacilityPostIsReportedAndCancelled();
    void readOnlyDatabaseEndsTheRefontAtItsFirstText();
    void fontSizeEntry_data();
    void fontSizeEntry();
    void cancelDiscardsTypedChanges();
    void closeBoxKeepsChangesWithoutRefont();
    void loadImageThenCancel();
    void loadImageDialogCancelled();
    void loadImageNoPicture();
    void clearImage_data();
    void clearImage();
    void designerRoadThroughTheRealScreen_data();
    void designerRoadThroughTheRealScreen();
    void withoutDatabaseTheWindowAlwaysCloses_data();
    void withoutDatabaseTheWindowAlwaysCloses();
    void helpPageSaysWhatLoadImageStores();
    void helpPageSaysWhenTextsAreRewritten();

private:
    void seedFacility(const QString &font, const QVariant &size);
    void seedTexts();
    // The screen, shown and active; null when it never became active.
    std::unique_ptr<TfrmFacilityInfo> openScreen();
    void close(TfrmFacilityInfo &screen, QPushButton *button);

    ShellFixture m_fixture;
    std::optional<kit::ScopedService<kit::FileDialogs, ScriptedFileDialogs>> m_dialogsGuard;
    ScriptedFileDialogs *m_dialogs = nullptr;
};

void tst_FacilityInfo::init()
{
    m_fixture.setUp();
    m_dialogs = m_dialogsGuard.emplace().get();
}

void tst_FacilityInfo::cleanup()
{
    m_dialogsGuard.reset();
    m_dialogs = nullptr;
    m_fixture.tearDown();
}

void tst_FacilityInfo::seedFacility(const QString &font, const QVariant &size)
{
    m_fixture.exec({QStringLiteral("INSERT INTO Facility (FacilityName, Phone, SystemFont, "
                                   "FontSize) VALUES ('Corner Cafe', '555-0100', %1, %2)")
                        .arg(font.isNull() ? QStringLiteral("NULL") : "'" + font + "'",
                             size.isNull() ? QStringLiteral("NULL") : size.toString())});
}

// Two help texts and an empty one, a result and an empty one, a print wording and a null one.
void tst_FacilityInfo::seedTexts()
{
    m_fixture.exec({QStringLiteral("INSERT INTO HelpFile (SOPStepID, HelpTopic) VALUES "
                                   "(1, '%1'), (2, ''), (3, '%1')").arg(kRtf),
                    QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, Verification) "
                                   "VALUES (1, 1, '%1', 0), (1, 2, '', 1)").arg(kRtf),
                    QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw, PrintVerbiage) "
                                   "VALUES (1, 'law', '%1'), (2, 'law', NULL)").arg(kRtf)});
}

std::unique_ptr<TfrmFacilityInfo> tst_FacilityInfo::openScreen()
{
    m_fixture.connect();
    auto screen = std::make_unique<TfrmFacilityInfo>();
    screen->show();
    screen->activateWindow();
    // A window that is not active takes no typed keys: the test could not do what it says.
    if (!QTest::qWaitForWindowActive(screen.get()))
        return nullptr;
    return screen;
}

void tst_FacilityInfo::close(TfrmFacilityInfo &screen, QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!screen.isVisible());
}

void tst_FacilityInfo::windowAndControls()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Facility Information"));
    QCOMPARE(screen->helpContext(), 70);
    QCOMPARE(screen->btnClose->text(), QStringLiteral("Cancel && Close"));
    QCOMPARE(screen->btnSave->text(), QStringLiteral("Save && Close"));
    QCOMPARE(screen->fldFontSize->minimum(), 6);
    QCOMPARE(screen->fldFontSize->maximum(), 30);

    // The tab order runs down the address block, then font, size and the four buttons.
    const QList<QWidget *> order = {
        screen->fldName,     screen->fldAddress, screen->fldAddress2, screen->fldCity,
        screen->fldState,    screen->fldZip,     screen->fldPhone,    screen->fldFax,
        screen->fldCounty,   screen->fldWebSite, screen->fldTypeofFacility,
        screen->fldFontType, screen->fldFontSize, screen->btnClose,   screen->btnSave,
        screen->btnClearImage, screen->btnLoadImage};
    for (int i = 1; i < order.size(); ++i) {
        QWidget *next = order.at(i - 1)->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, order.at(i));
    }

    // Labels and controls do not overlap.
    const QRect name = screen->fldName->geometry();
    QVERIFY(!name.intersects(screen->imgLoaded->geometry()));
    QVERIFY(screen->fldWebSite->geometry().top() > screen->fldPhone->geometry().bottom());
    QVERIFY(screen->btnSave->geometry().left() > screen->btnClose->geometry().right());
}

void tst_FacilityInfo::places_data()
{
    ShellFixture::addPlaceColumns();
    ShellFixture::addPlace("fldName", 35, 28, 406);
    ShellFixture::addPlace("fldAddress", 35, 72, 406);
    ShellFixture::addPlace("fldAddress2", 35, 119, 406);
    ShellFixture::addPlace("fldCity", 35, 172, 131);
    ShellFixture::addPlace("fldState", 182, 172, 36);
    ShellFixture::addPlace("fldZip", 243, 172, 101);
    ShellFixture::addPlace("fldPhone", 35, 221, 101);
    ShellFixture::addPlace("fldFax", 167, 221, 111);
    ShellFixture::addPlace("fldCounty", 293, 221, 136);
    ShellFixture::addPlace("fldWebSite", 86, 261, 407);
    ShellFixture::addPlace("fldTypeofFacility", 125, 301, 368);
    ShellFixture::addPlace("imgLoaded", 473, 49, 102, 87);
    ShellFixture::addPlace("fldFontType", 130, 340, 186);
    ShellFixture::addPlace("fldFontSize", 394, 338, 48);
    ShellFixture::addPlace("btnClose", 50, 390, 106, 25);
    ShellFixture::addPlace("btnSave", 420, 390, 106, 25);
    ShellFixture::addPlace("btnClearImage", 473, 145, 102);
    ShellFixture::addPlace("btnLoadImage", 473, 19, 102);
}

void tst_FacilityInfo::places()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->size(), QSize(597, 445));
    ShellFixture::comparePlace(*screen);
}

void tst_FacilityInfo::emptyTableOpening()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QVERIFY(screen->imgLoaded->isEmpty());
    QVERIFY(screen->fldName->text().isEmpty());
    QVERIFY(screen->fldFontSize->text().isEmpty());
    QCOMPARE(screen->fldFontType->selectedName(), arialEntry());
    QVERIFY(!arialEntry().isEmpty());
    close(*screen, screen->btnClose);
    QCOMPARE(Data->tblFacility->recordCount(), 0);
}

void tst_FacilityInfo::openingShowsTheStoredRecord()
{
    const QString font = otherFont();
    seedFacility(font.toUpper(), 10);
    m_fixture.exec(
        {QStringLiteral("UPDATE Facility SET FacilityLogo = X'%1'")
             .arg(QString::fromLatin1(ShellFixture::jpegBytes(40, 30, Qt::darkGreen).toHex()))});

    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->fldName->text(), QStringLiteral("Corner Cafe"));
    QCOMPARE(screen->fldFontSize->text(), QStringLiteral("10"));
    // The stored name is matched with letter case ignored.
    QCOMPARE(screen->fldFontType->selectedName(), font);

    // The stored logo is in the view, and the view shows it, fitted to its size.
    kit::PictureView *view = screen->imgLoaded;
    QVERIFY(!view->isEmpty());
    QCOMPARE(view->image().size(), QSize(40, 30));
    QVERIFY(isDarkGreen(view->image().pixelColor(20, 15)));
    const QRect shown = view->pictureRect();
    QCOMPARE(shown.width(), view->width());
    const QImage drawn = view->grab().toImage();
    QVERIFY(isDarkGreen(drawn.pixelColor(shown.center())));
    QVERIFY(!isDarkGreen(drawn.pixelColor(view->width() / 2, 1)));
}

// A record without a logo shows none, whatever the view showed before.
void tst_FacilityInfo::openingWithoutALogoShowsNone()
{
    seedFacility(arialEntry(), 10);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->imgLoaded->setImage(QImage(QSize(8, 8), QImage::Format_RGB32));
    screen->FormShow();
    QVERIFY(screen->imgLoaded->isEmpty());
}

void tst_FacilityInfo::save_data()
{
    QTest::addColumn<QString>("storedFont");   // null: none stored
    QTest::addColumn<QVariant>("storedSize");  // null: none stored
    QTest::addColumn<QString>("typedSize");    // null: left alone
    QTest::addColumn<bool>("pickOtherFont");
    QTest::addColumn<bool>("typePhone");
    QTest::addColumn<bool>("expectRefont");
    QTest::addColumn<QString>("expectedFace"); // "*arial": the list's first selection
    QTest::addColumn<QString>("expectedFs");   // \fsN every text gets; empty: own sizes kept

    const QString arial = QStringLiteral("*arial");
    QTest::newRow("nothing touched, font and size stored")
        << arial << QVariant(12) << QString() << false << false << true << arial
        << QStringLiteral("\\fs24 ");
    QTest::newRow("only the phone edited") << arial << QVariant(12) << QString() << false << true
                                           << false << QString() << QString();
    QTest::newRow("size 10 to 12") << arial << QVariant(10) << QStringLiteral("12") << false
                                   << false << true << arial << QStringLiteral("\\fs24 ");
    QTest::newRow("another font picked") << arial << QVariant(11) << QString() << true << false
                                         << true << QStringLiteral("*other")
                                         << QStringLiteral("\\fs22 ");
    QTest::newRow("half size rounds to even, down") << arial << QVariant(10.5) << QString()
                                                    << false << false << true << arial
                                                    << QStringLiteral("\\fs20 ");
    QTest::newRow("half size rounds to even, up") << arial << QVariant(11.5) << QString() << false
                                                  << false << true << arial
                                                  << QStringLiteral("\\fs24 ");
    // An empty size gives the face name and keeps each text's own sizes, instead of failing.
    QTest::newRow("first save, no size") << QString() << QVariant() << QString() << false << false
                                         << true << arial << QString();
    QTest::newRow("size emptied during the edit") << arial << QVariant(12) << QStringLiteral("")
                                                  << false << false << true << arial << QString();
    QTest::newRow("stored font not installed")
        << QStringLiteral("No Such Font Family") << QVariant(12) << QString() << false << false
        << true << QString() << QStringLiteral("\\fs24 ");
}

void tst_FacilityInfo::save()
{
    QFETCH(QString, storedFont);
    QFETCH(QVariant, storedSize);
    QFETCH(QString, typedSize);
    QFETCH(bool, pickOtherFont);
    QFETCH(bool, typePhone);
    QFETCH(bool, expectRefont);
    QFETCH(QString, expectedFace);
    QFETCH(QString, expectedFs);

    const QString arial = arialEntry();
    const QString other = otherFont();
    auto resolve = [&](const QString &f) {
        return f == u"*arial" ? arial : f == u"*other" ? other : f;
    };
    seedTexts();
    const bool firstSave = storedFont.isNull() && storedSize.isNull();
    if (!firstSave)
        seedFacility(resolve(storedFont), storedSize);

    auto screen = openScreen();

    QVERIFY(screen);
    // A range another screen left on a text table is gone after a re-font.
    Data->tblHelpFile->setRange({3});

    if (firstSave) {
        screen->fldName->setFocus();
        QTest::keyClicks(screen->fldName, QStringLiteral("Corner Cafe"));
    }
    if (typePhone) {
        screen->fldPhone->setFocus();
        screen->fldPhone->selectAll();
        QTest::keyClicks(screen->fldPhone, QStringLiteral("555-0199"));
    }
    if (!typedSize.isNull()) {
        screen->fldFontSize->setFocus();
        screen->fldFontSize->selectAll();
        QTest::keyClick(screen->fldFontSize, Qt::Key_Delete);
        QTest::keyClicks(screen->fldFontSize, typedSize);
    }
    if (pickOtherFont)
        screen->fldFontType->selectByName(other);

    close(*screen, screen->btnSave);
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QVERIFY(m_fixture.messages->shown.isEmpty());

    kit::Table *facility = Data->tblFacility;
    QCOMPARE(facility->state(), kit::DatasetState::Browse);
    QCOMPARE(facility->recordCount(), 1);
    QCOMPARE(fieldValue(facility, QStringLiteral("FacilityName")).toString(),
             QStringLiteral("Corner Cafe"));
    if (typePhone) {
        QCOMPARE(fieldValue(facility, QStringLiteral("Phone")).toString(),
                 QStringLiteral("555-0199"));
    }

    const QString converted = memoAt(Data->tblHelpFile, QStringLiteral("HelpTopic"), 0);
    if (!expectRefont) {
        QCOMPARE(converted, kRtf);
        return;
    }
    const QString face = resolve(expectedFace);
    QCOMPARE(fieldValue(facility, QStringLiteral("SystemFont")).toString(), face);
    for (const QString &text :
         {converted, memoAt(Data->tblHelpFile, QStringLiteral("HelpTopic"), 2),
          memoAt(Data->tblSOPData, QStringLiteral("Result"), 0),
          memoAt(Data->tblFoodCode, QStringLiteral("PrintVerbiage"), 0)}) {
        QVERIFY2(text != kRtf, qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Times New Roman")), qPrintable(text));
        QVERIFY2(text.contains(" " + face + ";}"), qPrintable(text));
        if (expectedFs.isEmpty()) {
            // Each run keeps its own size.
            QVERIFY2(text.contains(QStringLiteral("\\fs24 ")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("\\fs32 ")), qPrintable(text));
        } else {
            QVERIFY2(text.contains(expectedFs), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("\\fs32 ")), qPrintable(text));
        }
    }
}

void tst_FacilityInfo::fontNameLongerThanTheField()
{
    const QString longName = QStringLiteral("An Extraordinarily Long Font Family Name");
    seedTexts();
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldFontType->addItem(longName);
    screen->fldFontType->selectByName(longName);
    close(*screen, screen->btnSave);
    const QString cut = longName.left(30);
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("SystemFont")).toString(), cut);
    QVERIFY(memoAt(Data->tblSOPData, QStringLiteral("Result"), 0).contains(" " + cut + ";}"));
}

// The list offers, and the save stores, family names that other programs know: never Qt's
// "Family [Foundry]" form.
void tst_FacilityInfo::storedFontIsThePlainFamilyName()
{
    QString withFoundry;
    for (const QString &family : QFontDatabase::families()) {
        if (family.contains(QStringLiteral(" [")))
            withFoundry = family;
    }
    if (withFoundry.isEmpty())
        QSKIP("no font family here is offered by two foundries");
    const QString plain = withFoundry.section(QStringLiteral(" ["), 0, 0);
    seedTexts();
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    QVERIFY(screen->fldFontType->findText(withFoundry) < 0);
    const int entry = screen->fldFontType->findText(plain);
    QVERIFY(entry >= 0);
    screen->fldFontType->setFocus();
    screen->fldFontType->setCurrentIndex(entry);
    close(*screen, screen->btnSave);
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("SystemFont")).toString(), plain);
    const QString result = memoAt(Data->tblSOPData, QStringLiteral("Result"), 0);
    QVERIFY2(result.contains(" " + plain + ";}"), qPrintable(result));
    QVERIFY(!result.contains(u'['));
}

void tst_FacilityInfo::emptyMemosAreLeftAlone()
{
    seedTexts();
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    close(*screen, screen->btnSave);
    QCOMPARE(memoAt(Data->tblHelpFile, QStringLiteral("HelpTopic"), 1), QString());
    QVERIFY(!fieldValue(Data->tblHelpFile, QStringLiteral("HelpTopic")).isNull());
    Data->tblFoodCode->last();
    QVERIFY(fieldValue(Data->tblFoodCode, QStringLiteral("PrintVerbiage")).isNull());
    // The text tables stay without a range, at end of data.
    for (kit::Table *t : {Data->tblHelpFile, Data->tblSOPData})
        QVERIFY(!t->hasRange());
}

// A text the RTF reader could not read whole is left as stored: rewritten, it would lose what
// could not be read.
void tst_FacilityInfo::damagedTextsKeepTheirStoredForm()
{
    const QString damaged = QStringLiteral("{\\rtf1\\ansi Wash \\'zz hands\\par Rinse\\par}");
    seedTexts();
    m_fixture.exec({QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, Verification) "
                                   "VALUES (2, 1, '%1', 0)")
                        .arg(QString(damaged).replace(u'\'', QStringLiteral("''")))});
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldFontType->selectByName(otherFont());
    close(*screen, screen->btnSave);
    QCOMPARE(memoAt(Data->tblSOPData, QStringLiteral("Result"), 2), damaged);
    QVERIFY(memoAt(Data->tblSOPData, QStringLiteral("Result"), 0).contains(otherFont()));
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_FacilityInfo::failedTextPostIsReportedAndTheLoopGoesOn()
{
    seedTexts();
    seedFacility(arialEntry(), 12);
    // Help texts cannot be written; results and print wordings can.
    m_fixture.exec({QStringLiteral("CREATE TRIGGER NoHelp BEFORE UPDATE ON HelpFile "
                                   "BEGIN SELECT RAISE(ABORT, 'help texts are locked'); END")});
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldFontType->selectByName(otherFont());
    close(*screen, screen->btnSave);

    // The first failure is reported with the component's message; moving on posts the record
    // again, and that second failure ends the save with its own message.
    const QStringList shown = m_fixture.messages->shown;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0), QStringLiteral("An Error Has Occured Saving Help Topic."));
    QVERIFY2(shown.at(1).contains(QStringLiteral("locked")), qPrintable(shown.at(1)));
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    // The results were not reached; the facility was posted by the close.
    QCOMPARE(memoAt(Data->tblSOPData, QStringLiteral("Result"), 0), kRtf);
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("SystemFont")).toString(), otherFont());
}

void tst_FacilityInfo::failedFacilityPostIsReportedAndCancelled()
{
    seedFacility(arialEntry(), 12);
    m_fixture.exec({QStringLiteral("CREATE TRIGGER NoFacility BEFORE UPDATE ON Facility "
                                   "BEGIN SELECT RAISE(ABORT, 'locked'); END")});
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldPhone->setFocus();
    QTest::keyClicks(screen->fldPhone, QStringLiteral("9"));
    close(*screen, screen->btnSave);
    QCOMPARE(m_fixture.messages->shown,
             QStringList{QStringLiteral("An Error Has Occured Saving Facility Information.")});
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("Phone")).toString(),
             QStringLiteral("555-0100"));
}

// A database that cannot be written refuses every text of the re-font: the first refusal is
// reported and ends it, instead of one message per text of the catalogue.
void tst_FacilityInfo::readOnlyDatabaseEndsTheRefontAtItsFirstText()
{
    seedTexts();
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    Data->nxDatabase->exec(QStringLiteral("PRAGMA query_only = ON"));
    screen->fldFontType->selectByName(otherFont());
    close(*screen, screen->btnSave);
    QCOMPARE(m_fixture.messages->shown,
             (QStringList{QStringLiteral("An Error Has Occured Saving Help Topic."),
                          QStringLiteral("An Error Has Occured Saving Facility Information.")}));
    QVERIFY(!screen->isVisible());
    for (kit::Table *t : {Data->tblFacility, Data->tblHelpFile, Data->tblSOPData,
                          Data->tblFoodCode})
        QCOMPARE(t->state(), kit::DatasetState::Browse);
    QCOMPARE(memoAt(Data->tblSOPData, QStringLiteral("Result"), 0), kRtf);
}

void tst_FacilityInfo::fontSizeEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("below the minimum") << QStringLiteral("4") << QVariant(6.0);
    QTest::newRow("above the maximum") << QStringLiteral("45") << QVariant(30.0);
    QTest::newRow("in range") << QStringLiteral("14") << QVariant(14.0);
    QTest::newRow("emptied") << QString() << QVariant();
    QTest::newRow("decimal separator refused") << QStringLiteral("1.5") << QVariant(15.0);
}

void tst_FacilityInfo::fontSizeEntry()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldFontSize->setFocus();
    screen->fldFontSize->selectAll();
    QTest::keyClick(screen->fldFontSize, Qt::Key_Delete);
    QTest::keyClicks(screen->fldFontSize, typed);
    screen->fldName->setFocus();
    const QVariant value = fieldValue(Data->tblFacility, QStringLiteral("FontSize"));
    QCOMPARE(value.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(value.toDouble(), stored.toDouble());
}

void tst_FacilityInfo::cancelDiscardsTypedChanges()
{
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldName->setFocus();
    QTest::keyClicks(screen->fldName, QStringLiteral(" and Grill"));
    close(*screen, screen->btnClose);
    QCOMPARE(screen->result(), int(QDialog::Rejected));
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("FacilityName")).toString(),
             QStringLiteral("Corner Cafe"));
}

void tst_FacilityInfo::closeBoxKeepsChangesWithoutRefont()
{
    seedTexts();
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldPhone->setFocus();
    screen->fldPhone->selectAll();
    QTest::keyClicks(screen->fldPhone, QStringLiteral("555-0123"));
    screen->close();
    QVERIFY(!screen->isVisible());
    QCOMPARE(screen->result(), int(QDialog::Rejected));
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("Phone")).toString(),
             QStringLiteral("555-0123"));
    QCOMPARE(memoAt(Data->tblHelpFile, QStringLiteral("HelpTopic"), 0), kRtf);
}

void tst_FacilityInfo::loadImageThenCancel()
{
    const QString file = m_fixture.writeJpeg(QStringLiteral("logo.jpeg.txt"), 64, 48, Qt::red);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldName->setFocus();
    QTest::keyClicks(screen->fldName, QStringLiteral("Corner Cafe"));
    m_dialogs->answers.push_back(file);
    QDir::setCurrent(m_fixture.path());
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);

    QCOMPARE(m_dialogs->filters, QStringList{QStringLiteral("JPG Files|*.JPG; *.JPEG")});
    QCOMPARE(QDir::currentPath() + QDir::separator(), m_fixture.appPath());
    QVERIFY(!screen->imgLoaded->isEmpty());
    close(*screen, screen->btnClose);

    // What Load Image posted, the name typed before it included, stays.
    QCOMPARE(Data->tblFacility->recordCount(), 1);
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("FacilityName")).toString(),
             QStringLiteral("Corner Cafe"));
    QImage stored;
    QVERIFY(stored.loadFromData(
        Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->asBytes(), "JPEG"));
    QCOMPARE(stored.size(), QSize(64, 48));
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_FacilityInfo::loadImageDialogCancelled()
{
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    QDir::setCurrent(m_fixture.path());
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QCOMPARE(QDir::currentPath() + QDir::separator(), m_fixture.appPath());
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QVERIFY(Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->isNull());
    QVERIFY(screen->isVisible());
}

void tst_FacilityInfo::loadImageNoPicture()
{
    seedFacility(arialEntry(), 12);
    const QString file = QDir(m_fixture.path()).filePath(QStringLiteral("notes.jpg"));
    QFile text(file);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    auto screen = openScreen();
    QVERIFY(screen);
    m_dialogs->answers.push_back(file);
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QVERIFY(m_fixture.messages->shown.isEmpty());
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QVERIFY(Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->isNull());

    // A name that names no file is reported by the default error handler.
    m_dialogs->answers.push_back(QDir(m_fixture.path()).filePath(QStringLiteral("gone.jpg")));
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QVERIFY(screen->isVisible());
}

void tst_FacilityInfo::clearImage_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<bool>("logoKept");
    QTest::newRow("cleared, then Cancel && Close") << true << QStringLiteral("cancel") << true;
    QTest::newRow("cleared, then Save && Close") << true << QStringLiteral("save") << false;
    QTest::newRow("cleared, then the close box") << true << QStringLiteral("box") << false;
    QTest::newRow("answered No") << false << QStringLiteral("box") << true;
}

void tst_FacilityInfo::clearImage()
{
    QFETCH(bool, answerYes);
    QFETCH(QString, closeBy);
    QFETCH(bool, logoKept);
    seedFacility(arialEntry(), 12);
    const QString file = m_fixture.writeJpeg(QStringLiteral("logo.jpg"), 32, 32, Qt::blue);
    auto screen = openScreen();
    QVERIFY(screen);
    m_dialogs->answers.push_back(file);
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QVERIFY(!Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->isNull());

    m_fixture.messages->answers.push_back(answerYes);
    QTest::mouseClick(screen->btnClearImage, Qt::LeftButton);
    QCOMPARE(m_fixture.messages->confirmed, QStringList{QStringLiteral("Clear Image?")});
    QCOMPARE(screen->imgLoaded->isEmpty(), answerYes);

    if (closeBy == u"cancel")
        close(*screen, screen->btnClose);
    else if (closeBy == u"save")
        close(*screen, screen->btnSave);
    else
        screen->close();
    QVERIFY(!screen->isVisible());
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QCOMPARE(!Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->isNull(), logoKept);
}

void tst_FacilityInfo::designerRoadThroughTheRealScreen_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("message");
    QTest::newRow("named and saved") << QStringLiteral("Corner Cafe")
                                     << QStringLiteral("This screen is not available in this "
                                                       "version of Velmora.");
    QTest::newRow("left without a name")
        << QString()
        << QStringLiteral("Facility Information is Required, Please reselect and complete the "
                          "facility information!");
}

// The main menu's "Custom SOP Designer" on an empty facility table, through the real screen;
// with every question answered the road ends at the SOP list (not built into this test).
void tst_FacilityInfo::designerRoadThroughTheRealScreen()
{
    QFETCH(QString, typedName);
    QFETCH(QString, message);
    registerShellScreens();
    QStringList opened;
    bool active = false;
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    screens->everyScreen = [&](const QString &className, QDialog &d) {
        opened << className;
        auto *screen = qobject_cast<TfrmFacilityInfo *>(&d);
        if (!screen)
            return int(QDialog::Rejected);
        screen->show();
        screen->activateWindow();
        active = QTest::qWaitForWindowActive(screen);
        if (active && !typedName.isEmpty()) {
            screen->fldName->setFocus();
            QTest::keyClicks(screen->fldName, typedName);
        }
        QTest::mouseClick(screen->btnSave, Qt::LeftButton);
        return screen->result();
    };
    TfrmMainMenu main;
    m_fixture.connect();
    main.AdvSmoothMenu1->clickItem(1);
    QVERIFY(active);
    QCOMPARE(opened, QStringList{QStringLiteral("TfrmFacilityInfo")});
    QCOMPARE(m_fixture.messages->shown, QStringList{message});
    QCOMPARE(Data->tblFacility->recordCount(), 1);
}

void tst_FacilityInfo::withoutDatabaseTheWindowAlwaysCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel & Close") << "cancel";
    QTest::newRow("close box") << "closeBox";
    QTest::newRow("Save & Close") << "save";
}

// Started from a folder without the database every table is closed; the screen opens over
// them, and whichever way the user leaves, the window closes.
void tst_FacilityInfo::withoutDatabaseTheWindowAlwaysCloses()
{
    QFETCH(QString, how);
    QVERIFY(!Data->tblFacility->isActive());
    TfrmFacilityInfo screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(screen.btnClose, Qt::LeftButton);
    else if (how == QLatin1String("closeBox"))
        screen.close();
    else
        QTest::mouseClick(screen.btnSave, Qt::LeftButton);
    QVERIFY(!screen.isVisible());
    // Cancel does nothing on a closed table, as on an open one; the close box has nothing to
    // store. Only the save, which has a record to write, says that it could not.
    if (how != QLatin1String("save"))
        QCOMPARE(m_fixture.messages->shown, QStringList());
    else
        QVERIFY(m_fixture.messages->shown.size() <= 1);
}

// Load Image posts the facility record, and with it every change typed before it: the help page
// must not promise that Cancel & Close forgets those.
void tst_FacilityInfo::helpPageSaysWhatLoadImageStores()
{
    QFile page(QStringLiteral(VELMORA_APP_DIR "/Help/70.html"));
    QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll()).simplified();
    QVERIFY(!text.contains(QStringLiteral("except a logo")));
    QVERIFY(text.contains(QStringLiteral("everything typed before it")));
}

// A save that finds the record browsing (nothing typed) re-fonts every text; one after changes
// to other details only does not.
void tst_FacilityInfo::helpPageSaysWhenTextsAreRewritten()
{
    QFile page(QStringLiteral(VELMORA_APP_DIR "/Help/70.html"));
    QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll()).simplified();
    QVERIFY(!text.contains(QStringLiteral("if the font or size changed")));
    QVERIFY(text.contains(QStringLiteral("in which you typed nothing")));
    QVERIFY(text.contains(QStringLiteral("leaves the texts alone")));
}

QTEST_MAIN(tst_FacilityInfo)
#include "tst_facilityinfo.moc"
