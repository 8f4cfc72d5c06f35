#include "ProgramFixture.h"

#include <app/VelmoraProgram.h>
#include <authoring/NonRequired.h>
#include <authoring/Questionnaire.h>
#include <authoring/SOPCreatedBy.h>
#include <authoring/SOPMaker.h>
#include <authoring/VelmoraForm.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbDatePicker.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/DbNumericEdit.h>
#include <kit/widgets/DbRadioGroup.h>
#include <kit/widgets/FontList.h>
#include <reference/TrainingSession.h>
#include <shell/FacilityInfo.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// The user whom file permissions bind when the tests run as root: "nobody".
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// SQLite's own words for a write to a database that cannot be written.
QString refused(const char *component)
{
    return QLatin1String(component) + QStringLiteral(": attempt to write a readonly database");
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Root is not bound by file permissions, and the tests may run as root. For as long as it
// lives, a process that runs as root acts as "nobody", who owns the working folder: its
// read-only parts are then read-only to the program as they are to a user. Anyone else is
// bound by the permissions already.
class ActingAsUser
{
public:
    explicit ActingAsUser(const QString &folder)
        : m_root(::geteuid() == 0)
    {
        if (!m_root)
            return;
        ownFolder(folder);
        m_groups.resize(size_t(std::max(0, ::getgroups(0, nullptr))));
        if (!m_groups.empty())
            ::getgroups(int(m_groups.size()), m_groups.data());
        const gid_t none[] = {kNoGroup};
        m_acting = ::setgroups(1, none) == 0 && ::setegid(kNoGroup) == 0
                   && ::seteuid(kNobody) == 0;
    }

    ~ActingAsUser()
    {
        if (!m_root)
            return;
        ::seteuid(0);
        ::setegid(0);
        ::setgroups(m_groups.size(), m_groups.data());
    }

    ActingAsUser(const ActingAsUser &) = delete;
    ActingAsUser &operator=(const ActingAsUser &) = delete;

    bool acting() const { return !m_root || m_acting; }

    // Gives the folder and everything in it to the user the process acts as.
    static void ownFolder(const QString &folder)
    {
        ::chown(qPrintable(folder), kNobody, kNoGroup);
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ::chown(qPrintable(it.next()), kNobody, kNoGroup);
    }

private:
    bool m_root;
    bool m_acting = false;
    std::vector<gid_t> m_groups;
};

QRadioButton *answerButton(TfrmQuestionnaire &form, bool yes)
{
    for (QRadioButton *b : form.fldResponse->findChildren<QRadioButton *>()) {
        if (b->text() == (yes ? QStringLiteral("Yes") : QStringLiteral("No")))
            return b;
    }
    return nullptr;
}

} // namespace

// A working folder that the program cannot write: a read-only database file, or a read-only
// "Data" folder. The program starts and shows its tables; every save shows the database's own
// message once (the facility screen its own fixed messages), leaves nothing pending to be
// refused again, and lets the user leave the screen; the database file is not touched.
class tst_ReadOnlyFolder : public QObject
{
    Q_OBJECT

private slots:
    void everySaveRefused_data();
    void everySaveRefused();

private:
    void playList(QDialog &dialog);
    void saveSopInformation(TfrmVelmora &list);
    void saveInDesigner(TfrmVelmora &list);
    void saveAdditionalSop(TfrmVelmora &list);
    void saveAnswer(TfrmVelmora &list);
    void saveFacility(TfrmVelmora &list, bool refont);
    // The messages shown since the last look, which are then forgotten.
    QStringList shownSinceLastLook();

    ProgramFixture *m_fx = nullptr;
    int m_required = 0;
};

void tst_ReadOnlyFolder::everySaveRefused_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("database file") << false;
    QTest::newRow("Data folder") << true;
}

void tst_ReadOnlyFolder::everySaveRefused()
{
    QFETCH(bool, folder);
    ProgramFixture fx;
    m_fx = &fx;
    // A facility at work: named, every question answered, one SOP begun. Its font is the one
    // the facility screen shows, so that a save of other details re-fonts nothing.
    kit::FontList fonts;
    if (!fonts.selectByName(QStringLiteral("Arial")))
        fonts.selectByName(QFontInfo(QFont(QStringLiteral("Arial"))).family());
    QVERIFY(!fonts.selectedName().isEmpty());
    fx.sql({QStringLiteral("INSERT INTO Facility (FacilityName, Address, City, SystemFont, "
                           "FontSize) VALUES ('Harbor Street Cafe', '12 Harbor Street', "
                           "'Portland', '%1', 10)")
                .arg(fonts.selectedName()),
            QStringLiteral("UPDATE Questions SET Completed = 1, Response = (QuestionID % 2 = 0)"),
            QStringLiteral("UPDATE SOPListing SET SOPRequired = 1 WHERE SOPId IN "
                           "(SELECT SOPId FROM Questions WHERE Response)"),
            QStringLiteral("UPDATE SOPListing SET CreatedBy = 'Dana Whitfield', "
                           "CreateDate = '2025-03-15' WHERE SOPId = 1")});
    m_required =
        fx.value(QStringLiteral("SELECT COUNT(*) FROM SOPListing WHERE SOPRequired")).toInt();
    // The folder has been worked in before: the program has opened and closed its database.
    fx.start();
    fx.stop();
    QCOMPARE(fx.messages->shown, QStringList());

    const QString data = QDir(fx.workingFolder()).filePath(QStringLiteral("Data"));
    const QString database = fx.databasePath();
    const QByteArray stored = fileHash(database);
    const QStringList files = QDir(data).entryList(QDir::Files);
    QCOMPARE(files, QStringList{QStringLiteral("Velmora.sqlite")});
    {
        ActingAsUser user(fx.workingFolder());
        QVERIFY2(user.acting(), "cannot act as an unprivileged user");
        QCOMPARE(::chmod(qPrintable(folder ? data : database), folder ? 0555 : 0444), 0);
        const auto restore = qScopeGuard([&] { ::chmod(qPrintable(data), 0755);
                                               ::chmod(qPrintable(database), 0644); });
        // Asked as the process now acts (access() would answer for its real user).
        QVERIFY2(::faccessat(AT_FDCWD, qPrintable(folder ? data : database), W_OK, AT_EACCESS)
                     != 0,
                 "the permissions do not bind the test");

        // The program starts as on any day, without a message.
        fx.start();
        QCOMPARE(fx.screens->shown, QStringList());
        QCOMPARE(shownSinceLastLook(), QStringList());

        // The introduction flags a screen as seen.
        fx.on(QStringLiteral("TfrmTrainingSession"), [this](QDialog &d) {
            auto &intro = static_cast<TfrmTrainingSession &>(d);
            ProgramFixture::click(intro.btnNext);
            QCOMPARE(shownSinceLastLook(), QStringList{refused("tblTrainingScreens")});
            ProgramFixture::click(intro.btnClose);
            QVERIFY(!intro.isVisible());
        });
        fx.clickMenuItem(0);

        fx.on(QStringLiteral("TfrmVelmora"), [this](QDialog &d) { playList(d); });
        fx.clickMenuItem(1);
        QCOMPARE(fx.unplayed, QStringList());
        fx.clickMenuItem(4);
        fx.stop();
        QCOMPARE(shownSinceLastLook(), QStringList());
        QCOMPARE(fileHash(database), stored);
        QCOMPARE(QDir(data).entryList(QDir::Files), files);
    }
    m_fx = nullptr;
}

QStringList tst_ReadOnlyFolder::shownSinceLastLook()
{
    return std::exchange(m_fx->messages->shown, QStringList());
}

void tst_ReadOnlyFolder::playList(QDialog &dialog)
{
    auto &list = static_cast<TfrmVelmora &>(dialog);
    QCOMPARE(list.windowTitle(),
             QStringLiteral("List of %1 Required Standard Operating Procedures").arg(m_required));
    QCOMPARE(list.grdSOPList->model()->rowCount(), m_required);
    QCOMPARE(shownSinceLastLook(), QStringList());

    saveSopInformation(list);
    saveInDesigner(list);
    saveAdditionalSop(list);
    saveAnswer(list);
    saveFacility(list, false);
    saveFacility(list, true);
    list.close();
    QVERIFY(!list.isVisible());
    QCOMPARE(shownSinceLastLook(), QStringList());
}

void tst_ReadOnlyFolder::saveSopInformation(TfrmVelmora &list)
{
    // The second SOP of the list has no creator yet.
    ProgramFixture::clickCell(list.grdSOPList, 1, 0);
    QVERIFY(Data->tblSOPListing->fieldByName(QStringLiteral("CreatedBy"))->asString().isEmpty());
    m_fx->on(QStringLiteral("TfrmCreatedBy"), [this](QDialog &d) {
        auto &form = static_cast<TfrmCreatedBy &>(d);
        ProgramFixture::typeInto(form.fldCreatedBy, QStringLiteral("Pat Cook"));
        ProgramFixture::click(form.btnNext);
        QCOMPARE(shownSinceLastLook(), QStringList{refused("tblSOPListing")});
        // What could not be stored is not shown as if it were.
        QVERIFY(form.isVisible());
        QCOMPARE(form.fldCreatedBy->text(), QString());
        ProgramFixture::click(form.Button1);
        QVERIFY(!form.isVisible());
        QCOMPARE(shownSinceLastLook(), QStringList());
    });
    ProgramFixture::click(list.btnModify);
    QCOMPARE(m_fx->screens->shown.filter(QStringLiteral("TfrmSOPMaker")), QStringList());
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Browse);
}

void tst_ReadOnlyFolder::saveInDesigner(TfrmVelmora &list)
{
    ProgramFixture::clickCell(list.grdSOPList, 0, 0);
    QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), 1);
    m_fx->on(QStringLiteral("TfrmSOPMaker"), [this](QDialog &d) {
        auto &form = static_cast<TfrmSOPMaker &>(d);
        // A ticked item.
        QCOMPARE(form.pcSOP->currentWidget(), form.TabSheet3);
        kit::DatasetTableModel *model = form.grdLists->tableModel();
        const int check = model->columnOfField(QStringLiteral("ItemSelected"));
        ProgramFixture::clickCheck(form.grdLists, 0, check);
        QCOMPARE(model->index(0, check).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        ProgramFixture::click(form.btnSaveItem);
        QCOMPARE(shownSinceLastLook(), QStringList{refused("tblSOPLists")});
        QCOMPARE(model->index(0, check).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // A text of the facility's own, on the first step that asks for one.
        for (int steps = 0; form.pcSOP->currentWidget() != form.TabSheet2
                            || Data->tblSOPSteps->fieldByName(QStringLiteral("Verification"))
                                   ->asBoolean();
             ++steps) {
            QVERIFY2(steps < 10, "no text step");
            ProgramFixture::click(form.btnNext);
            QCOMPARE(shownSinceLastLook(), QStringList());
        }
        const int step = Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
        ProgramFixture::typeInto(form.fldResults, QStringLiteral("Our own way."));
        ProgramFixture::click(form.btnNext);
        QCOMPARE(shownSinceLastLook(), QStringList{refused("tblSOPData")});
        QCOMPARE(Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), step);
        QCOMPARE(form.fldResults->toPlainText(), QString());
        // Nothing is left to be refused again: the user moves on.
        ProgramFixture::click(form.btnPrior);
        QCOMPARE(shownSinceLastLook(), QStringList());
        QVERIFY(Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger() != step);

        // The creation date, stored by the close.
        ProgramFixture::typeInto(form.fldCreatedOn, QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        ProgramFixture::type(QStringLiteral("4/1/25"));
        ProgramFixture::click(form.btnClose);
        QCOMPARE(shownSinceLastLook(), QStringList{refused("tblSOPListing")});
        QVERIFY(form.isVisible());
        ProgramFixture::click(form.btnClose);
        QVERIFY(!form.isVisible());
        QCOMPARE(shownSinceLastLook(), QStringList());
    });
    ProgramFixture::click(list.btnModify);
    QCOMPARE(m_fx->screens->shown.filter(QStringLiteral("TfrmSOPMaker")).size(), 1);
}

void tst_ReadOnlyFolder::saveAdditionalSop(TfrmVelmora &list)
{
    m_fx->on(QStringLiteral("TfrmSelectSOP"), [](QDialog &d) {
        auto &select = static_cast<TfrmSelectSOP &>(d);
        ProgramFixture::clickCell(select.wwDBGrid1, 0, 0);
        ProgramFixture::click(select.Button2);
    });
    ProgramFixture::click(list.btnSelectNewSOP);
    QCOMPARE(shownSinceLastLook(), QStringList{refused("tblNonRequiredSOP")});
    QCOMPARE(list.grdSOPList->model()->rowCount(), m_required);
    QCOMPARE(Data->tblNonRequiredSOP->state(), kit::DatasetState::Browse);
}

void tst_ReadOnlyFolder::saveAnswer(TfrmVelmora &list)
{
    m_fx->on(QStringLiteral("TfrmQuestionnaire"), [this](QDialog &d) {
        auto &form = static_cast<TfrmQuestionnaire &>(d);
        QCOMPARE(shownSinceLastLook(),
                 QStringList{QStringLiteral("Questionnaire has been completed, the first "
                                            "question will be displayed!")});
        // The first question was answered No; the user changes the answer.
        ProgramFixture::click(answerButton(form, true));
        ProgramFixture::click(form.btnNext);
        // The database's refusal of the answer (written with its SOP's required flag).
        QCOMPARE(shownSinceLastLook(), QStringList{refused("tblSOPIdReq")});
        QCOMPARE(Data->tblQuestions->state(), kit::DatasetState::Browse);
        QCOMPARE(form.fldResponse->itemIndex(), -1);
        ProgramFixture::click(form.btnClose);
        QVERIFY(!form.isVisible());
        QCOMPARE(shownSinceLastLook(), QStringList());
    });
    ProgramFixture::click(list.btnQuestionnaire);
    QCOMPARE(list.grdSOPList->model()->rowCount(), m_required);
}

void tst_ReadOnlyFolder::saveFacility(TfrmVelmora &list, bool refont)
{
    m_fx->on(QStringLiteral("TfrmFacilityInfo"), [this, refont](QDialog &d) {
        auto &form = static_cast<TfrmFacilityInfo &>(d);
        QCOMPARE(form.fldName->text(), QStringLiteral("Harbor Street Cafe"));
        if (refont)
            ProgramFixture::typeInto(form.fldFontSize, QStringLiteral("2"));
        else
            ProgramFixture::typeInto(form.fldPhone, QStringLiteral("(207) 555-0142"));
        ProgramFixture::click(form.btnSave);
        QVERIFY(!form.isVisible());
        // The facility screen reports its saves with messages of its own; the re-font ends
        // at the first text the database refuses.
        QStringList expected;
        if (refont)
            expected << QStringLiteral("An Error Has Occured Saving Help Topic.");
        expected << QStringLiteral("An Error Has Occured Saving Facility Information.");
        QCOMPARE(shownSinceLastLook(), expected);
        QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
        QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Browse);
    });
    ProgramFixture::click(list.btnEditFacility);
}

QTEST_MAIN(tst_ReadOnlyFolder)
#include "tst_readonlyfolder.moc"
