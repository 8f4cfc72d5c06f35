#include <data/SOPData.h>
#include <kit/services/Help.h>
#include <kit/services/HelpKeyFilter.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/services/ScriptedHelp.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/LinkLabel.h>
#include <shell/ContactForm.h>
#include <shell/FacilityInfo.h>
#include <shell/SOPMainMenu.h>
#include <shell/SmoothMenu.h>

#include "ShellFixture.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>

using kit::ScriptedMessages;

namespace {

const QString kFacilityRequired = QStringLiteral(
    "Facility Information is Required, Please reselect and complete the facility information!");
const QString kQuestionnaireOpen = QStringLiteral(
    "Questionnaire is NOT complete, all questions must be completed prior to creating SOP!");

const QStringList kScreens = {
    "TfrmTrainingSession", "TfrmQuestPrompt", "TfrmQuestionnaire", "TfrmFacilityInfo",
    "TfrmVelmora",         "TfrmContactInformation", "TfrmHelpResources", "TfrmFoodLaw",
    "TfrmLoadTraining",    "TfrmDefineSOPSteps"};

void setFacilityName(const QString &name)
{
    kit::Table *t = Data->tblFacility;
    t->edit();
    t->fieldByName(QStringLiteral("FacilityName"))->setAsString(name);
    t->post();
}

void answerAllQuestions()
{
    kit::Table *q = Data->tblQuestions;
    q->first();
    while (!q->eof()) {
        q->edit();
        q->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
        q->fieldByName(QStringLiteral("Response"))->setAsBoolean(true);
        q->post();
        q->next();
    }
}

} // namespace

class tst_MainMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void applicationTitle();
    void windowAndMenu();
    void places();
    void startSettings();
    void startSequence_data();
    void startSequence();
    void designerRoad_data();
    void designerRoad();
    void otherItemsOpenTheirScreens_data();
    void otherItemsOpenTheirScreens();
    void exitClosesTheWindow();
    void hiddenSwitchTwice();
    void switchBeforeStartOnlySetsMode();
    void authoringButtonsOpenTheirScreens();
    void unregisteredScreenShowsAMessage();
    void startWithoutDatabase();
    void f1OpensTheWindowsHelp();
    void helpPagesShipWithTheProgram_data();
    void helpPagesShipWithTheProgram();

private:
    void seed(const QString &facilityName, bool openQuestions);
    std::unique_ptr<TfrmMainMenu> startedWindow();

    ShellFixture m_fixture;
    ScriptedMessages *m_messages = nullptr;
    QStringList m_opened;
    std::map<QString, std::function<void()>> m_actions;
    std::unique_ptr<kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens>> m_screens;
};

void tst_MainMenu::initTestCase()
{
    for (const QString &name : kScreens) {
        kit::ScreenRegistry::add(name, [name] {
            auto *d = new QDialog;
            d->setObjectName(name);
            return d;
        });
    }
}

void tst_MainMenu::init()
{
    m_fixture.setUp();
    m_messages = m_fixture.messages;
    m_fixture.exec({QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder, SOPRequired) "
                                   "VALUES ('Hands', 1, 1), ('Cooling', 2, 0)"),
                    QStringLiteral("INSERT INTO Questions (SortOrder, Question, Completed, SOPId, "
                                   "Title) VALUES (1, '{\\rtf1 Cool?}', 0, 2, 'Cooling'),"
                                   " (2, '{\\rtf1 Hands?}', 0, 1, 'Hands')")});
    m_opened.clear();
    m_actions.clear();
    m_screens = std::make_unique<kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens>>();
    (*m_screens)->everyScreen = [this](const QString &className, QDialog &) {
        m_opened << className;
        const auto it = m_actions.find(className);
        if (it != m_actions.end())
            it->second();
        return int(QDialog::Rejected);
    };
}

void tst_MainMenu::cleanup()
{
    m_screens.reset();
    m_fixture.tearDown();
}

void tst_MainMenu::seed(const QString &facilityName, bool openQuestions)
{
    if (!facilityName.isNull()) {
        m_fixture.exec({QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('%1')")
                  .arg(facilityName)});
    }
    if (!openQuestions)
        m_fixture.exec({QStringLiteral("UPDATE Questions SET Completed = 1, Response = 1")});
}

// A main window whose start-up has run, with a named facility and no open question.
std::unique_ptr<TfrmMainMenu> tst_MainMenu::startedWindow()
{
    seed(QStringLiteral("Corner Cafe"), false);
    auto w = std::make_unique<TfrmMainMenu>();
    w->show();
    m_opened.clear();
    return w;
}

void tst_MainMenu::applicationTitle()
{
    const QString previous = QCoreApplication::applicationName();
    const auto restore = qScopeGuard([&] { QCoreApplication::setApplicationName(previous); });
    TfrmMainMenu::applyApplicationSettings();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Velmora"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Velmora"));
    // A display name set apart from the name is appended by the window system to every
    // window's caption ("Contact Information - Velmora", "Velmora   - Velmora"): the
    // captions stay as the screens set them only while the display name follows the name.
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Probe"));
}

void tst_MainMenu::windowAndMenu()
{
    TfrmMainMenu w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmora  "));
    QCOMPARE(w.property(kit::Help::ContextProperty).toInt(), 10);
    SmoothMenu *menu = w.AdvSmoothMenu1;
    QCOMPARE(menu->count(), 5);
    const QStringList captions = {"Introduction", "Custom SOP Designer", "Contact Information",
                                  "Resources", "Exit"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(menu->caption(i), captions.at(i));
    QCOMPARE(menu->notes(0), QStringLiteral(
        "Click the Introduction tab to review the Active Managerial Control and Standard "
        "Operating Procedure presentation."));
    QCOMPARE(menu->notes(1), QStringLiteral(
        "Click the Custom SOP Designer tab to start creating your Standard Operating Procedures "
        "(SOP's), to edit your existing SOP's, or to finish your SOP's."));
    QCOMPARE(menu->notes(2), QStringLiteral(
        "Click the Contact Information tab to contact your Local County Health Department or "
        "the Brennick Department of Agriculture.  "));
    QCOMPARE(menu->notes(3), QStringLiteral(
        "Click the \"Additional Resources\" tab for a list of all available help files and "
        "forms."));
    QCOMPARE(menu->notes(4), QStringLiteral(
        "Click the Exit tab to exit the Velmora.  Your work will be saved when you exit the "
        "program.  "));
    QCOMPARE(menu->selectedIndex(), 0);
    QVERIFY(menu->height() >= 76);
    QCOMPARE(w.Label2->text(), QStringLiteral("Press F1 for help"));
    QCOMPARE(w.Label3->text(), QStringLiteral("Version 2.0"));
    QVERIFY(w.RzURLLabel1->text().contains(TfrmMainMenu::publisherAddress()));
    QVERIFY(w.btnFoodCode->isHidden());
    QVERIFY(w.Button1->isHidden());
    QVERIFY(w.Button2->isHidden());
    QCOMPARE(w.btnFoodCode->text(), QStringLiteral("Load Food Code"));
    QCOMPARE(w.Button1->text(), QStringLiteral("Load Training Screens"));
    QCOMPARE(w.Button2->text(), QStringLiteral("Define SOP Steps"));
    QVERIFY(w.Label1->text().isEmpty());
    // Creating the window touches no data.
    QVERIFY(!Data->tblFacility->isActive());
}

void tst_MainMenu::places()
{
    auto w = startedWindow();
    const auto place = [&w](const QWidget *control) {
        return QRect(control->mapTo(w.get(), QPoint(0, 0)), control->size());
    };
    QCOMPARE(w->size(), QSize(1029, 594));
    QCOMPARE(w->RzStatusBar1->height(), 19);
    QCOMPARE(place(w->RzStatusBar1).bottom(), w->height() - 1);
    for (const QWidget *label : {static_cast<QWidget *>(w->Label2),
                                 static_cast<QWidget *>(w->RzURLLabel1),
                                 static_cast<QWidget *>(w->Label3)}) {
        QVERIFY2(place(w->RzStatusBar1).contains(place(label)), qPrintable(label->objectName()));
    }
    // The status line's labels stand at their design lefts.
    QCOMPARE(place(w->Label2).left(), 10);
    QCOMPARE(place(w->RzURLLabel1).left(), 442);
    QCOMPARE(place(w->Label3).left(), 925);
    // The hidden switch: an invisible area near the bottom left corner.
    QCOMPARE(place(w->Label1), QRect(5, 525, 126, 31));
    // The authoring buttons at their design places, whatever height the menu bar takes.
    QCOMPARE(place(w->btnFoodCode), QRect(116, 205, 196, 25));
    QCOMPARE(place(w->Button2), QRect(116, 245, 196, 25));
    QCOMPARE(place(w->Button1), QRect(121, 285, 196, 25));
    QVERIFY(place(w->AdvSmoothMenu1).bottom() < place(w->btnFoodCode).top());
    // A larger window keeps them there, with the menu and the status line across its width.
    w->resize(1400, 800);
    QCOMPARE(place(w->btnFoodCode), QRect(116, 205, 196, 25));
    QCOMPARE(place(w->Label1), QRect(5, 525, 126, 31));
    QCOMPARE(place(w->AdvSmoothMenu1).width(), 1400);
    QCOMPARE(place(w->RzStatusBar1).bottom(), 799);
}

void tst_MainMenu::startSettings()
{
    auto w = startedWindow();
    QVERIFY(Data->AuthoringAllowed);
    QVERIFY(!Data->AuthoringMode);
    QVERIFY(Data->tblFacility->isActive());
    QVERIFY(Data->tblHelpDocs->isActive());
    QVERIFY(Data->AppPath.endsWith(QDir::separator()));
    QCOMPARE(QDir(Data->AppPath).absolutePath(),
             QDir(QCoreApplication::applicationDirPath()).absolutePath());
    QVERIFY(m_messages->shown.isEmpty());
    // Shown a second time, the window does not run the start-up again.
    w->hide();
    w->show();
    QVERIFY(m_opened.isEmpty());
}

void tst_MainMenu::startSequence_data()
{
    QTest::addColumn<QString>("facilityName");
    QTest::addColumn<bool>("openQuestions");
    QTest::addColumn<QStringList>("expected");

    const QStringList firstRunOpen = {"TfrmTrainingSession", "TfrmQuestPrompt",
                                      "TfrmQuestionnaire", "TfrmFacilityInfo"};
    const QStringList firstRunDone = {"TfrmTrainingSession", "TfrmFacilityInfo"};
    QTest::newRow("first run, open questions") << QString() << true << firstRunOpen;
    QTest::newRow("first run, all answered") << QString() << false << firstRunDone;
    QTest::newRow("blank name is no name") << QStringLiteral("   ") << false << firstRunDone;
    QTest::newRow("control characters are no name") << QStringLiteral("\t ") << true
                                                    << firstRunOpen;
    QTest::newRow("named, open questions") << QStringLiteral("Corner Cafe") << true
                                           << QStringList{"TfrmQuestPrompt", "TfrmQuestionnaire"};
    QTest::newRow("named, all answered") << QStringLiteral(" Corner Cafe ") << false
                                         << QStringList{};
}

void tst_MainMenu::startSequence()
{
    QFETCH(QString, facilityName);
    QFETCH(bool, openQuestions);
    QFETCH(QStringList, expected);
    seed(facilityName, openQuestions);

    TfrmMainMenu w;
    bool visibleDuringStart = true;
    m_actions["TfrmFacilityInfo"] = [&] {
        visibleDuringStart = w.windowHandle() && w.windowHandle()->isVisible();
    };
    w.show();
    QCOMPARE(m_opened, expected);
    if (expected.contains(QStringLiteral("TfrmFacilityInfo")))
        QVERIFY(!visibleDuringStart);
    QVERIFY(w.isVisible());
    QVERIFY(m_messages->shown.isEmpty());
}

void tst_MainMenu::designerRoad_data()
{
    QTest::addColumn<QString>("facilityName");
    QTest::addColumn<bool>("openQuestions");
    QTest::addColumn<bool>("facilityScreenNamesIt");
    QTest::addColumn<bool>("questionnaireAnswersAll");
    QTest::addColumn<QStringList>("expectedScreens");
    QTest::addColumn<QStringList>("expectedMessages");

    QTest::newRow("no name, screen left without one")
        << QString() << false << false << false << QStringList{"TfrmFacilityInfo"}
        << QStringList{kFacilityRequired};
    QTest::newRow("no name, named in the screen, all answered")
        << QString() << false << true << false
        << QStringList{"TfrmFacilityInfo", "TfrmVelmora"} << QStringList{};
    QTest::newRow("no name, named, open questions answered")
        << QString() << true << true << true
        << QStringList{"TfrmFacilityInfo", "TfrmQuestionnaire", "TfrmVelmora"}
        << QStringList{kQuestionnaireOpen};
    QTest::newRow("named, open questions left open")
        << QStringLiteral("Corner Cafe") << true << false << false
        << QStringList{"TfrmQuestionnaire"} << QStringList{kQuestionnaireOpen};
    QTest::newRow("named, all answered") << QStringLiteral("Corner Cafe") << false << false
                                         << false << QStringList{"TfrmVelmora"} << QStringList{};
    // Blanks count as a name here, unlike at start.
    QTest::newRow("blank name counts as a name")
        << QStringLiteral("  ") << true << false << true
        << QStringList{"TfrmQuestionnaire", "TfrmVelmora"} << QStringList{kQuestionnaireOpen};
}

void tst_MainMenu::designerRoad()
{
    QFETCH(QString, facilityName);
    QFETCH(bool, openQuestions);
    QFETCH(bool, facilityScreenNamesIt);
    QFETCH(bool, questionnaireAnswersAll);
    QFETCH(QStringList, expectedScreens);
    QFETCH(QStringList, expectedMessages);
    seed(facilityName, openQuestions);

    TfrmMainMenu w;
    w.show();
    m_opened.clear();
    m_messages->shown.clear();
    if (facilityScreenNamesIt)
        m_actions["TfrmFacilityInfo"] = [] { setFacilityName(QStringLiteral("Corner Cafe")); };
    if (questionnaireAnswersAll)
        m_actions["TfrmQuestionnaire"] = [] { answerAllQuestions(); };

    w.AdvSmoothMenu1->clickItem(1);
    QCOMPARE(m_opened, expectedScreens);
    QCOMPARE(m_messages->shown, expectedMessages);
    QCOMPARE(w.AdvSmoothMenu1->selectedIndex(), 1);
}

void tst_MainMenu::otherItemsOpenTheirScreens_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("screen");
    QTest::newRow("Introduction") << 0 << QStringLiteral("TfrmTrainingSession");
    QTest::newRow("Contact Information") << 2 << QStringLiteral("TfrmContactInformation");
    QTest::newRow("Resources") << 3 << QStringLiteral("TfrmHelpResources");
}

void tst_MainMenu::otherItemsOpenTheirScreens()
{
    QFETCH(int, item);
    QFETCH(QString, screen);
    auto w = startedWindow();
    // A click on the item in the bar, as the user makes it.
    QTest::mouseClick(w->AdvSmoothMenu1, Qt::LeftButton, {},
                      w->AdvSmoothMenu1->itemRect(item).center());
    QCOMPARE(m_opened, QStringList{screen});
    QCOMPARE(w->AdvSmoothMenu1->selectedIndex(), item);
}

void tst_MainMenu::exitClosesTheWindow()
{
    auto w = startedWindow();
    QVERIFY(w->isVisible());
    w->AdvSmoothMenu1->clickItem(4);
    QVERIFY(!w->isVisible());
    QVERIFY(m_opened.isEmpty());
}

void tst_MainMenu::hiddenSwitchTwice()
{
    auto w = startedWindow();
    const QPoint foodCodeSpot = w->btnFoodCode->pos();

    QTest::mouseClick(w->Label1, Qt::LeftButton);
    QVERIFY(Data->AuthoringMode);
    QVERIFY(w->btnFoodCode->isVisible());
    QVERIFY(w->Button1->isVisible());
    QVERIFY(w->Button2->isVisible());
    QCOMPARE(w->btnFoodCode->pos(), foodCodeSpot);
    // One above the other: Load Food Code, Define SOP Steps, Load Training Screens.
    QVERIFY(w->btnFoodCode->y() < w->Button2->y());
    QVERIFY(w->Button2->y() < w->Button1->y());

    QTest::mouseClick(w->Label1, Qt::LeftButton);
    QVERIFY(Data->AuthoringMode);
    QVERIFY(w->btnFoodCode->isHidden());
    QVERIFY(w->Button1->isHidden());
    QVERIFY(w->Button2->isHidden());
    QVERIFY(m_opened.isEmpty());
}

void tst_MainMenu::switchBeforeStartOnlySetsMode()
{
    TfrmMainMenu w;
    QVERIFY(!Data->AuthoringAllowed);
    w.Label1Click();
    QVERIFY(Data->AuthoringMode);
    QVERIFY(w.Button1->isHidden());
}

void tst_MainMenu::authoringButtonsOpenTheirScreens()
{
    auto w = startedWindow();
    QTest::mouseClick(w->Label1, Qt::LeftButton);
    QTest::mouseClick(w->btnFoodCode, Qt::LeftButton);
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QCOMPARE(m_opened,
             (QStringList{"TfrmFoodLaw", "TfrmDefineSOPSteps", "TfrmLoadTraining"}));
}

void tst_MainMenu::unregisteredScreenShowsAMessage()
{
    auto w = startedWindow();
    kit::ScreenRegistry::show(QStringLiteral("TfrmNobodyBuiltThis"));
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY(w->isVisible());
}

void tst_MainMenu::startWithoutDatabase()
{
    QDir(QStringLiteral("Data")).removeRecursively();
    TfrmMainMenu w;
    w.show();
    // Every table is named, in the order the data module opens them; a closed facility table
    // reads as no name, so the introduction opens, and the failing count of open questions
    // ends the start-up with its own message. The window opens all the same.
    QStringList tables;
    for (const kit::Table *table : Data->tables())
        tables << table->objectName() + QStringLiteral(" - Table: ") + table->tableName();
    QCOMPARE(m_messages->shown.size(), tables.size() + 1);
    QCOMPARE(m_messages->shown.mid(0, tables.size()), tables);
    QVERIFY(!tables.contains(m_messages->shown.last()));
    QCOMPARE(m_opened, QStringList{"TfrmTrainingSession"});
    QVERIFY(w.isVisible());
    QVERIFY(Data->AuthoringAllowed);
}

void tst_MainMenu::f1OpensTheWindowsHelp()
{
    kit::ScopedService<kit::Help, kit::ScriptedHelp> help;
    // Removed from the application when it goes, also after a failed check.
    kit::HelpKeyFilter filter;
    qApp->installEventFilter(&filter);

    auto w = startedWindow();
    QTest::keyClick(w->AdvSmoothMenu1, Qt::Key_F1);
    TfrmFacilityInfo facility;
    facility.show();
    QTest::keyClick(facility.fldName, Qt::Key_F1);
    TfrmContactInformation contact;
    contact.show();
    QTest::keyClick(contact.Button1, Qt::Key_F1);
    QCOMPARE(help->contexts, (QList<int>{10, 70, 30}));
}

void tst_MainMenu::helpPagesShipWithTheProgram_data()
{
    QTest::addColumn<int>("context");
    QTest::newRow("main window") << 10;
    QTest::newRow("contact information") << 30;
    QTest::newRow("facility information") << 70;
}

void tst_MainMenu::helpPagesShipWithTheProgram()
{
    QFETCH(int, context);
    ShellFixture::checkHelpPage(QStringLiteral(VELMORA_APP_DIR), context);
}

QTEST_MAIN(tst_MainMenu)
#include "tst_mainmenu.moc"
