/*
 * Drives the program as a new user would, through ProgramFixture, from a database with no facility
 * to two SOPs saved as PDF. Each screen is played by a handler registered with fx.on under the
 * dialog's class name, and the handler must be registered before the click or start() that opens
 * that dialog. The handlers record what they did: m_answers keeps each SOP's last answer, and the
 * two Written records keep each SOP's items, texts and verification. newUsersRoad then checks
 * these records against the database and against the text of the saved PDFs.
 */
#include "ProgramFixture.h"

#include <app/VelmoraProgram.h>
#include <authoring/NonRequired.h>
#include <authoring/QuestPrompt.h>
#include <authoring/Questionnaire.h>
#include <authoring/SOPCreatedBy.h>
#include <authoring/SOPMaker.h>
#include <authoring/VelmoraForm.h>
#include <data/SOPData.h>
#include <kit/report/ReportDocument.h>
#include <kit/report/ReportPreview.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbDatePicker.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/DbNumericEdit.h>
#include <kit/widgets/DbRadioGroup.h>
#include <kit/widgets/PictureView.h>
#include <reference/DisplayFoodLaw.h>
#include <reference/HelpResources.h>
#include <reference/TrainingSession.h>
#include <shell/FacilityInfo.h>
#include <shell/SOPMainMenu.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <map>
#include <set>

namespace {

const QString kFacility = QStringLiteral("Harbor Street Cafe");
const QString kCreator = QStringLiteral("Dana Whitfield");
const QString kAddedItem = QStringLiteral("Hand sink at the prep station");
const QString kOwnText = QStringLiteral("Our walk-in cooler is read at 6 am by the opening cook.");
const QString kVerificationAddition = QStringLiteral(" Dana Whitfield signs the log weekly.");
// The confirmation asked when a designer session ends; newUsersRoad expects it twice, once for
// each SOP written, and each time it is answered by the true that writeSop queues.
const QString kStepsCompleted = QStringLiteral("SOP Steps Completed, return to SOP Lists?");

// Reads from the current record of tblSOPListing, so the result depends on the row last clicked in
// the SOP grid; pickSop moves that record.
kit::Field *sopField(const char *name)
{
    return Data->tblSOPListing->fieldByName(QLatin1String(name));
}

QString currentSopName()
{
    return sopField("SOPName")->asString();
}

// A Yes to every third question, No to the others.
bool answerFor(int questionIndex)
{
    // The first question, index 0, always gets a Yes; with seven questions, indexes 0, 3 and 6 get
    // a Yes.
    return questionIndex % 3 == 0;
}

} // namespace

// A new user's road through the program, from its start on a fresh copy of the shipped
// database to a printed SOP: the first-run sequence, the list of required SOPs, SOP
// information, the SOP Designer on a list SOP and on a text SOP to their ends, an additional
// SOP, the resources, and both SOPs saved as PDF from the preview.
class tst_Road : public QObject
{
    Q_OBJECT

private slots:
    // The only slot: the road runs as one test because each stage depends on the database state
    // the earlier stages left.
    void newUsersRoad();

private:
    // What the user did, for the checks of the printed SOPs and the database.
    struct Written
    {
        // Set by writeSop from the record that is current when the designer opens; 0 means no SOP
        // has been written yet.
        int sopId = 0;
        QString name;
        // Appended on every pass over a list page, so an item's state is the one it had when the
        // user left that page.
        QStringList ticked;
        QStringList unticked;
        // Only filled for the text SOP: each non-verification text step it was typed into.
        QStringList texts;
        // The text of the first verification step only; later verification steps do not change it.
        QString verification;
    };

    void playIntroduction(QDialog &dialog);
    void playQuestionnaire(QDialog &dialog);
    void playFacility(QDialog &dialog);
    void playList(QDialog &dialog);
    void pickSop(TfrmVelmora &list, const QString &name);
    void writeSop(TfrmVelmora &list, Written &written, bool listWork);
    void playCreatedBy(QDialog &dialog);
    void playDesigner(QDialog &dialog, Written &written, bool listWork);
    void playResources(QDialog &dialog);
    void printSop(TfrmVelmora &list, const Written &written, const QString &pdf);
    void checkPdf(const QString &pdf, const Written &written);

    // Held as a member so that the handlers, which capture this, can reach the fixture; it is
    // reset at the end of the test.
    std::unique_ptr<ProgramFixture> m_fx;
    // Keyed and ordered by SOPId, so a later question on the same SOP overwrites the earlier
    // answer, and a walk over the map visits SOPs in ascending SOPId.
    std::map<int, bool> m_answers;  // SOPId: the answer posted last
    // Set once the answers are known; playList checks the window title and the row count against
    // it.
    int m_expectedCount = 0;
    Written m_listSop;
    Written m_textSop;
    // The text of row 1 of the selection grid, later looked up by SOPName.
    QString m_additionalSop;
};

void tst_Road::newUsersRoad()
{
    m_fx = std::make_unique<ProgramFixture>();
    ProgramFixture &fx = *m_fx;
    // A database with no facility is what makes start() run the first-run sequence below.
    QCOMPARE(fx.value(QStringLiteral("SELECT COUNT(*) FROM Facility")).toInt(), 0);
    // The SOPs that are required before any answer; the answers can only add to these.
    const int basic =
        fx.value(QStringLiteral("SELECT COUNT(*) FROM SOPListing WHERE SOPRequired")).toInt();
    QVERIFY(basic > 0);

    // The first run: introduction, prompt, questionnaire, facility information.
    fx.on(QStringLiteral("TfrmTrainingSession"), [this](QDialog &d) { playIntroduction(d); });
    fx.on(QStringLiteral("TfrmQuestPrompt"), [](QDialog &d) {
        ProgramFixture::click(static_cast<TfrmQuestPrompt &>(d).btnQuestion);
    });
    fx.on(QStringLiteral("TfrmQuestionnaire"), [this](QDialog &d) { playQuestionnaire(d); });
    fx.on(QStringLiteral("TfrmFacilityInfo"), [this](QDialog &d) { playFacility(d); });
    fx.start();
    // A failed QVERIFY inside a handler returns only from that handler, so the test stops here
    // itself.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(fx.screens->shown, (QStringList{"TfrmTrainingSession", "TfrmQuestPrompt",
                                             "TfrmQuestionnaire", "TfrmFacilityInfo"}));
    QVERIFY(fx.program()->mainWindow()->isVisible());
    // The first run shows exactly one message; it is cleared so that later comparisons see only
    // new messages.
    QCOMPARE(fx.messages->shown,
             QStringList{QStringLiteral("Questionnaire complete, continue to create SOP!")});
    fx.messages->shown.clear();

    // The count of required SOPs that the answers imply.
    std::set<int> required;
    for (const QVariantList &row : fx.rows(QStringLiteral(
             "SELECT SOPId FROM SOPListing WHERE SOPRequired")))
        required.insert(row.at(0).toInt());
    // Each SOP whose last answer was Yes adds one to the basic count: with 5 basic SOPs and Yes
    // for SOPs 7, 9 and 12, the set must hold 8.
    QCOMPARE(int(required.size()), basic + int(std::count_if(
                                               m_answers.begin(), m_answers.end(),
                                               [](const auto &a) { return a.second; })));
    // A Yes makes its SOP required and a No leaves it out, so no answered SOP can also be a basic
    // one.
    for (const auto &[sopId, yes] : m_answers)
        QCOMPARE(required.count(sopId) == 1, yes);
    m_expectedCount = int(required.size());

    // The SOP road of the main menu opens the list of required SOPs.
    fx.screens->shown.clear();
    fx.on(QStringLiteral("TfrmVelmora"), [this](QDialog &d) { playList(d); });
    fx.clickMenuItem(1);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(fx.unplayed, QStringList());
    QCOMPARE(fx.messages->shown, QStringList());
    // confirmed records the questions answered, while shown records plain messages; the two must
    // not mix.
    QCOMPARE(fx.messages->confirmed, (QStringList{kStepsCompleted, kStepsCompleted}));

    // What the road left in the database.
    QCOMPARE(fx.value(QStringLiteral("SELECT FacilityName FROM Facility")).toString(), kFacility);
    // Both written SOPs are stored as completed, with the creator and the date typed as 3/15/25 in
    // playCreatedBy.
    for (const Written *w : {&m_listSop, &m_textSop}) {
        const QVariantList row = fx.rows(QStringLiteral(
            "SELECT SOPCompleted, CreatedBy, CreateDate FROM SOPListing WHERE SOPId = %1")
                                             .arg(w->sopId))
                                     .value(0);
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.value(1).toString(), kCreator);
        QCOMPARE(row.value(2).toString(), QStringLiteral("2025-03-15"));
    }
    // One more than the answers implied: the additional SOP picked from the selection screen.
    QCOMPARE(fx.value(QStringLiteral("SELECT COUNT(*) FROM SOPListing WHERE SOPRequired")).toInt(),
             m_expectedCount + 1);
    // The name is quoted by hand; this only holds while the name has no single quote.
    QCOMPARE(fx.value(QStringLiteral("SELECT SOPRequired FROM SOPListing WHERE SOPName = %1")
                          .arg(QLatin1Char('\'') + m_additionalSop + QLatin1Char('\'')))
                 .toInt(),
             1);

    // printSop saved these without an extension and checked that the file ending in .pdf exists,
    // so these paths name the files written.
    checkPdf(QDir(fx.workingFolder()).filePath(QStringLiteral("list-sop.pdf")), m_listSop);
    checkPdf(QDir(fx.workingFolder()).filePath(QStringLiteral("text-sop.pdf")), m_textSop);

    // Exit from the menu ends the program's window.
    fx.clickMenuItem(4);
    QVERIFY(!fx.program()->mainWindow()->isVisible());
    QCOMPARE(fx.unplayed, QStringList());
    QCOMPARE(fx.messages->shown, QStringList());
    m_fx.reset();
}

// Each screen shown opens its own track: the first screen opens Track2, Next opens Track3, Prior
// opens Track2 again, and Next opens Track3 again, which gives the four opens checked below.
// Closing the screen ends with a stop.
void tst_Road::playIntroduction(QDialog &dialog)
{
    auto &intro = static_cast<TfrmTrainingSession &>(dialog);
    QVERIFY(!intro.imgLoaded->isEmpty());
    ProgramFixture::click(intro.btnNext);
    QVERIFY(!intro.imgLoaded->isEmpty());
    ProgramFixture::click(intro.btnPrior);
    ProgramFixture::click(intro.btnNext);
    ProgramFixture::click(intro.btnClose);
    QVERIFY(!intro.isVisible());
    const QStringList journal = (*m_fx->audio)->script->journal;
    QVERIFY2(journal.filter(QStringLiteral("fail")).isEmpty(), qPrintable(journal.join(", ")));
    QCOMPARE(journal.filter(QStringLiteral("open ")),
             (QStringList{"open Audio/Track2.MP3", "open Audio/Track3.MP3",
                          "open Audio/Track2.MP3", "open Audio/Track3.MP3"}));
    QCOMPARE(journal.last(), QStringLiteral("stop"));
}

void tst_Road::playQuestionnaire(QDialog &dialog)
{
    auto &form = static_cast<TfrmQuestionnaire &>(dialog);
    const auto answerButton = [&form](bool yes) {
        for (QRadioButton *b : form.fldResponse->findChildren<QRadioButton *>()) {
            if (b->text() == (yes ? QStringLiteral("Yes") : QStringLiteral("No")))
                return b;
        }
        // The cast gives both returns the same type, so the lambda's return type can be deduced.
        return static_cast<QRadioButton *>(nullptr);
    };
    const int questions = Data->tblQuestions->recordCount();
    QVERIFY(questions > 1);
    // The loop ends either when the questions run out or when the form hides; the check after the
    // loop requires that the form has hidden.
    for (int i = 0; i < questions && form.isVisible(); ++i) {
        QVERIFY(!form.lblTitle->text().isEmpty());
        // The SOPId is read before Next, which moves tblQuestions on to the next question.
        const int sopId = Data->tblQuestions->fieldByName(QStringLiteral("SOPId"))->asInteger();
        ProgramFixture::click(answerButton(answerFor(i)));
        m_answers[sopId] = answerFor(i);
        ProgramFixture::click(form.btnNext);
    }
    QVERIFY2(!form.isVisible(), "the last answer closes the questionnaire");
}

void tst_Road::playFacility(QDialog &dialog)
{
    auto &form = static_cast<TfrmFacilityInfo &>(dialog);
    ProgramFixture::typeInto(form.fldName, kFacility);
    ProgramFixture::typeInto(form.fldAddress, QStringLiteral("12 Harbor Street"));
    ProgramFixture::typeInto(form.fldCity, QStringLiteral("Portland"));
    ProgramFixture::typeInto(form.fldState, QStringLiteral("ME"));
    ProgramFixture::typeInto(form.fldZip, QStringLiteral("04101"));
    ProgramFixture::typeInto(form.fldPhone, QStringLiteral("(207) 555-0142"));
    ProgramFixture::typeInto(form.fldTypeofFacility, QStringLiteral("Restaurant"));
    // Font size 11 is typed along with the address details; Save must close the form as accepted.
    ProgramFixture::typeInto(form.fldFontSize, QStringLiteral("11"));
    ProgramFixture::click(form.btnSave);
    QVERIFY(!form.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_Road::playList(QDialog &dialog)
{
    auto &list = static_cast<TfrmVelmora &>(dialog);
    QCOMPARE(list.windowTitle(),
             QStringLiteral("List of %1 Required Standard Operating Procedures")
                 .arg(m_expectedCount));
    QCOMPARE(list.grdSOPList->model()->rowCount(), m_expectedCount);

    // A list SOP: the first of the list. A text SOP: the first that a Yes made required.
    m_listSop.name = list.grdSOPList->model()->index(0, 0).data().toString();
    // The map is ordered, so this picks the smallest SOPId answered Yes that is not the authority
    // SOP.
    for (const auto &[sopId, yes] : m_answers) {
        if (yes && sopId != TfrmVelmora::AuthoritySopId) {
            m_textSop.sopId = sopId;
            break;
        }
    }
    // Fails if every Yes went to the authority SOP, or if no answer was Yes.
    QVERIFY(m_textSop.sopId != 0);
    m_textSop.name = m_fx->value(QStringLiteral("SELECT SOPName FROM SOPListing WHERE SOPId = %1")
                                     .arg(m_textSop.sopId))
                         .toString();
    // The list SOP is written first, then the text SOP; each run ends with one confirmation.
    writeSop(list, m_listSop, true);
    writeSop(list, m_textSop, false);
    // Failures inside the designer handlers do not stop playList, so it returns here before going
    // on to further screens.
    if (QTest::currentTestFailed())
        return;

    // An additional SOP, one that the answers left out.
    m_fx->on(QStringLiteral("TfrmSelectSOP"), [this](QDialog &d) {
        auto &select = static_cast<TfrmSelectSOP &>(d);
        QVERIFY(select.wwDBGrid1->model()->rowCount() > 0);
        // Row 1 is clicked, and its name is read from the same row, so that the later checks look
        // for the SOP that was added.
        ProgramFixture::clickCell(select.wwDBGrid1, 1, 0);
        m_additionalSop = select.wwDBGrid1->model()->index(1, 0).data().toString();
        QVERIFY(!m_additionalSop.isEmpty());
        ProgramFixture::click(select.Button2);
    });
    ProgramFixture::click(list.btnSelectNewSOP);
    QCOMPARE(list.windowTitle(),
             QStringLiteral("List of %1 Required Standard Operating Procedures")
                 .arg(m_expectedCount + 1));
    // rowShowing gives a negative row when no row shows the text in that column.
    QVERIFY(ProgramFixture::rowShowing(list.grdSOPList, 0, m_additionalSop) >= 0);

    // The resources of the text SOP.
    pickSop(list, m_textSop.name);
    m_fx->on(QStringLiteral("TfrmHelpResources"), [this](QDialog &d) { playResources(d); });
    ProgramFixture::click(list.btnAddResources);

    printSop(list, m_listSop, QStringLiteral("list-sop"));
    printSop(list, m_textSop, QStringLiteral("text-sop"));
    list.close();
}

void tst_Road::pickSop(TfrmVelmora &list, const QString &name)
{
    // The row is found by its text, since adding the additional SOP may have moved the rows.
    const int row = ProgramFixture::rowShowing(list.grdSOPList, 0, name);
    QVERIFY2(row >= 0, qPrintable(name + " is not listed"));
    ProgramFixture::clickCell(list.grdSOPList, row, 0);
    // Confirms that the grid click moved tblSOPListing to the same SOP.
    QCOMPARE(currentSopName(), name);
}

void tst_Road::writeSop(TfrmVelmora &list, Written &written, bool listWork)
{
    pickSop(list, written.name);
    written.sopId = sopField("SOPId")->asInteger();
    m_fx->on(QStringLiteral("TfrmCreatedBy"), [this](QDialog &d) { playCreatedBy(d); });
    // written is captured by reference; this holds because the handler runs during the click
    // below, while written is still alive.
    m_fx->on(QStringLiteral("TfrmSOPMaker"), [this, &written, listWork](QDialog &d) {
        playDesigner(d, written, listWork);
    });
    // Queues the answer to the end-of-steps confirmation; an empty queue after the click shows
    // that the confirmation was asked and answered.
    m_fx->messages->answers.push_back(true);
    ProgramFixture::click(list.btnModify);
    QVERIFY(m_fx->messages->answers.empty());
}

void tst_Road::playCreatedBy(QDialog &dialog)
{
    auto &form = static_cast<TfrmCreatedBy &>(dialog);
    QVERIFY(form.fldCreatedBy->text().isEmpty());
    ProgramFixture::typeInto(form.fldCreatedBy, kCreator);
    // Typed in month/day/year form; newUsersRoad expects it stored as 2025-03-15.
    ProgramFixture::typeInto(form.fldCrateDate, QStringLiteral("3/15/25"));
    ProgramFixture::click(form.btnNext);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void tst_Road::playDesigner(QDialog &dialog, Written &written, bool listWork)
{
    auto &form = static_cast<TfrmSOPMaker &>(dialog);
    QCOMPARE(form.fldCreatedBy->text(), kCreator);
    bool addedItem = false;
    bool firstVerification = true;
    // Each pass handles the page shown and then presses Next; the designer hides itself after the
    // last step, and the 40 limit turns an endless walk into a failure.
    for (int steps = 0; form.isVisible(); ++steps) {
        QVERIFY2(steps < 40, "the steps never end");
        // Read before branching, because the list page is handled first whatever this flag says.
        const bool verification =
            Data->tblSOPSteps->fieldByName(QStringLiteral("Verification"))->asBoolean();
        if (form.pcSOP->currentWidget() == form.TabSheet3) {
            kit::DataGrid *grid = form.grdLists;
            kit::DatasetTableModel *model = grid->tableModel();
            const int check = model->columnOfField(QStringLiteral("ItemSelected"));
            const int item = model->columnOfField(QStringLiteral("ItemListing"));
            if (listWork) {
                // The first and the third item of each list are ticked, and one is added.
                for (int row : {0, 2}) {
                    if (row >= model->rowCount()
                        || model->index(row, check).data(Qt::CheckStateRole) == Qt::Checked)
                        continue;
                    ProgramFixture::clickCheck(grid, row, check);
                    QCOMPARE(model->index(row, check).data(Qt::CheckStateRole).toInt(),
                             int(Qt::Checked));
                }
                // Only one item is added in a session: it is found by its text, ticked, and saved
                // again so that the tick is stored.
                if (!addedItem) {
                    ProgramFixture::click(form.btnAddItem);
                    ProgramFixture::type(kAddedItem);
                    ProgramFixture::click(form.btnSaveItem);
                    const int row = ProgramFixture::rowShowing(grid, item, kAddedItem);
                    QVERIFY(row >= 0);
                    ProgramFixture::clickCheck(grid, row, check);
                    ProgramFixture::click(form.btnSaveItem);
                    addedItem = true;
                }
            }
            // Every row is recorded by its state after the changes above; checkPdf requires ticked
            // items to be printed and unticked ones not.
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString text = model->index(row, item).data().toString();
                if (model->index(row, check).data(Qt::CheckStateRole) == Qt::Checked)
                    written.ticked << text;
                else
                    written.unticked << text;
            }
        } else if (verification) {
            // Proposed from the step's help text; the text SOP's is completed by the user.
            QString text = form.fldResults->toPlainText();
            // The expected text is the proposed text followed by the addition, so the cursor is
            // put at the end before typing.
            if (!listWork) {
                ProgramFixture::typeInto(form.fldResults, QString());
                QTest::keyClick(form.fldResults, Qt::Key_End, Qt::ControlModifier);
                ProgramFixture::type(kVerificationAddition);
                text += kVerificationAddition;
            }
            if (firstVerification)
                written.verification = text;
            firstVerification = false;
        } else if (!listWork) {
            // Other text steps start empty for a new SOP; the typed text must appear in the PDF.
            QVERIFY(form.fldResults->toPlainText().isEmpty());
            ProgramFixture::typeInto(form.fldResults, kOwnText);
            written.texts << kOwnText;
        }
        // Stops before Next, so a failed check does not go on to save a step.
        if (QTest::currentTestFailed())
            return;
        ProgramFixture::click(form.btnNext);
    }
    // The list SOP must have added its item, every SOP must have met a verification step, and the
    // text SOP must have typed at least one text.
    QVERIFY(addedItem || !listWork);
    QVERIFY(!written.verification.isEmpty());
    QVERIFY(listWork || !written.texts.isEmpty());
}

void tst_Road::playResources(QDialog &dialog)
{
    auto &form = static_cast<TfrmHelpResources &>(dialog);
    QCOMPARE(form.lblSOPName->text(), m_textSop.name);

    // A document of the SOP, or of the whole catalogue, opened with the desktop's viewer.
    QTabBar *tabs = form.ntbHelp->tabBar();
    kit::DataGrid *documents = form.grdHelpDocs;
    // When the SOP has no documents of its own, the tab at index 2 is used, with its catalogue
    // grid.
    if (documents->model()->rowCount() == 0) {
        ProgramFixture::clickAt(tabs, tabs->tabRect(2).center());
        documents = form.wwDBGrid1;
    }
    QVERIFY(documents->model()->rowCount() > 0);
    ProgramFixture::clickCell(documents, 0, 0);
    ProgramFixture::click(form.btnOpenDocument);
    // The document goes to the fixture's shell as one URL; the file must start with the PDF
    // signature.
    QCOMPARE(m_fx->shell->opened.size(), 1);
    QFile pdf(m_fx->shell->opened.first().toLocalFile());
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(pdf.fileName()));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));

    // The tab at index 1 shows TabSheet3, whose rich text must hold more than 1000 characters.
    ProgramFixture::clickAt(tabs, tabs->tabRect(1).center());
    QCOMPARE(form.ntbHelp->currentWidget(), form.TabSheet3);
    QVERIFY(form.wwDBRichEdit1->toPlainText().size() > 1000);

    // The SOP's food code.
    m_fx->on(QStringLiteral("TfrmDisplayFoodLaw"), [](QDialog &d) {
        auto &food = static_cast<TfrmDisplayFoodLaw &>(d);
        QVERIFY(!food.fldFoodCode->toPlainText().trimmed().isEmpty());
        ProgramFixture::click(food.btnClose);
    });
    ProgramFixture::click(form.btnFoodLaw);
    ProgramFixture::click(form.btnClose);
    QVERIFY(!form.isVisible());
}

void tst_Road::printSop(TfrmVelmora &list, const Written &written, const QString &pdf)
{
    pickSop(list, written.name);
    // The path has no extension; the save appends .pdf for the chosen PDF Files filter, which the
    // check after the click relies on.
    const QString path = QDir(m_fx->workingFolder()).filePath(pdf);
    m_fx->on(QStringLiteral("ReportPreview"), [this, path](QDialog &d) {
        auto &preview = static_cast<kit::ReportPreview &>(d);
        // The preview must have at least one page before the save is answered with the path and
        // the filter.
        QVERIFY(preview.document().pageCount() >= 1);
        m_fx->fileDialogs->answers.push_back(path);
        m_fx->fileDialogs->chosenFilters.push_back(QStringLiteral("PDF Files"));
        ProgramFixture::click(preview.btnSaveToFile);
        ProgramFixture::click(preview.btnClose);
    });
    ProgramFixture::click(list.btnPrint);
    QVERIFY2(QFile::exists(path + QStringLiteral(".pdf")), qPrintable(path));
}

void tst_Road::checkPdf(const QString &pdf, const Written &written)
{
    // An empty result fails the check, which covers both an empty PDF and a missing pdftotext.
    const QString text = ProgramFixture::pdfText(pdf);
    QVERIFY2(!text.isEmpty(), qPrintable(pdf + " has no text (is pdftotext installed?)"));
    // Only the expected part has its runs of whitespace collapsed; the extracted text is searched
    // as it stands.
    const auto has = [&text](const QString &part) { return text.contains(part.simplified()); };
    // The title printed for the SOP is read from the database rather than typed by the test.
    const QString printTitle =
        m_fx->value(QStringLiteral("SELECT PrintTitle FROM SOPListing WHERE SOPId = %1")
                        .arg(written.sopId))
            .toString();
    for (const QString &part : {kFacility, QStringLiteral("12 Harbor Street"), printTitle,
                                kCreator, QStringLiteral("Standard Operating Procedure"),
                                QStringLiteral("Verification"), QStringLiteral("Page 1 of")})
        QVERIFY2(has(part), qPrintable(part + " is not printed in " + pdf));
    for (const QString &item : written.ticked)
        QVERIFY2(has(item), qPrintable("the ticked item " + item + " is not printed"));
    for (const QString &item : written.unticked)
        QVERIFY2(!has(item), qPrintable("the unticked item " + item + " is printed"));
    for (const QString &typed : written.texts)
        QVERIFY2(has(typed), qPrintable(typed + " is not printed"));
    QVERIFY2(has(written.verification),
             qPrintable("the verification text is not printed: " + written.verification));
}

// Creates the application object that the program's widgets need and runs the single slot.
QTEST_MAIN(tst_Road)
#include "tst_road.moc"
