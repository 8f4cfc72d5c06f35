#include "FacilityScreenTest.h"

#include <data/SOPData.h>
#include <kit/db/Table.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/DbNumericEdit.h>
#include <kit/widgets/FontList.h>
#include <shell/FacilityInfo.h>

#include <QFile>
#include <QFontDatabase>
#include <QPushButton>
#include <QTest>

// The facility screen's save puts the print font on every stored text (help texts, step
// results, print wordings) when the record was saved without other changes; these tests follow
// that re-font through to the stored RTF, and through the failures it meets on the way.
class tst_FacilityRefont : public FacilityScreenTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void save_data();
    void save();
    void fontNameLongerThanTheField();
    void storedFontIsThePlainFamilyName();
    void emptyMemosAreLeftAlone();
    void damagedTextsKeepTheirStoredForm();
    void failedTextPostIsReportedAndTheLoopGoesOn();
    void readOnlyDatabaseEndsTheRefontAtItsFirstText();
    void closeBoxKeepsChangesWithoutRefont();
    void helpPageSaysWhenTextsAreRewritten();
};

void tst_FacilityRefont::init()
{
    setUpScreenTest();
}

void tst_FacilityRefont::cleanup()
{
    tearDownScreenTest();
}

void tst_FacilityRefont::save_data()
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

void tst_FacilityRefont::save()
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

void tst_FacilityRefont::fontNameLongerThanTheField()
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
void tst_FacilityRefont::storedFontIsThePlainFamilyName()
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

void tst_FacilityRefont::emptyMemosAreLeftAlone()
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
void tst_FacilityRefont::damagedTextsKeepTheirStoredForm()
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

void tst_FacilityRefont::failedTextPostIsReportedAndTheLoopGoesOn()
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

// A database that cannot be written refuses every text of the re-font: the first refusal is
// reported and ends it, instead of one message per text of the catalogue.
void tst_FacilityRefont::readOnlyDatabaseEndsTheRefontAtItsFirstText()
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

void tst_FacilityRefont::closeBoxKeepsChangesWithoutRefont()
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

// A save that finds the record browsing (nothing typed) re-fonts every text; one after changes
// to other details only does not.
void tst_FacilityRefont::helpPageSaysWhenTextsAreRewritten()
{
    QFile page(QStringLiteral(VELMORA_APP_DIR "/Help/70.html"));
    QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll()).simplified();
    QVERIFY(!text.contains(QStringLiteral("if the font or size changed")));
    QVERIFY(text.contains(QStringLiteral("in which you typed nothing")));
    QVERIFY(text.contains(QStringLiteral("leaves the texts alone")));
}

QTEST_MAIN(tst_FacilityRefont)
#include "tst_facilityrefont.moc"
