/*
 * Builds a temporary working folder with its own database and configuration folder for tests of
 * the SOP maker screen, and fills the database with four SOPs and their steps, items, help texts
 * and saved results. connect creates the data module into m_data and points the global Data at it;
 * disconnect clears both, and open runs connect before showing the form. The database helpers use
 * the file's relative name, so they rely on the current folder the constructor sets; the
 * destructor puts back the previous folder and XDG_CONFIG_HOME. results, items, shownStep and
 * plainText turn stored rows and form state into short strings tests compare, and onSpellDialog
 * answers the spell dialog automatically.
 */
#include "DesignerFixture.h"

#include <authoring/SOPMaker.h>
#include <data/SOPData.h>
#include <kit/rtf/RtfReader.h>
#include <kit/rtf/RtfText.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/spell/SpellChecker.h>
#include <kit/spell/SpellDialog.h>

#include <FixtureDatabase.h>

#include <QDir>
#include <QTemporaryDir>
#include <QStackedWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Joins values into one SQL row: {"1", "'x'"} gives "(1, 'x')".
QString row(const QStringList &values)
{
    return QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Doubles each single quote for SQL: Pat's becomes 'Pat''s'. The copy is needed because replace
// works in place.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(u'\'', QStringLiteral("''"))
           + QLatin1Char('\'');
}

} // namespace

// The previous folder and variable are read here, before the body changes them, so the destructor
// can put them back.
DesignerFixture::DesignerFixture()
    : m_dir(std::make_unique<QTemporaryDir>())
    , m_previousDir(QDir::currentPath())
    , m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
{
    // Data, config and the database are all made by relative name, so they land inside the
    // temporary folder.
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    QDir().mkdir(QStringLiteral("config"));
    // The spell checker keeps its files in the user's configuration folder: not the real one.
    qputenv("XDG_CONFIG_HOME", QDir::current().filePath(QStringLiteral("config")).toUtf8());
    velmora::test::createDatabaseFromSchema(TData::databaseFileName());

    // The step keys do not follow SortOrder (21, 17, 30, 12 for orders 10, 20, 30, 40), so key
    // order and SortOrder give different sequences.
    const auto step = [](int key, int sop, int order, bool verification, const QString &text) {
        return row({QString::number(key), QString::number(sop), QString::number(order),
                     verification ? "1" : "0", quoted(rtf(text))});
    };
    const auto item = [](int stepId, const QString &text, bool selected) {
        return row({QString::number(stepId), quoted(text), selected ? "1" : "0"});
    };
    const auto helpText = [](int stepId, const QString &text) {
        return row({QString::number(stepId), quoted(rtf(text))});
    };
    // SOP 3 has no steps, SOP 2 has CanBeModified 0, step 19 has two help rows, and SOPData holds
    // saved results for steps 21 and 32.
    sql({QStringLiteral("INSERT INTO SOPListing (SOPId, SOPName, SortOrder, SOPRequired,"
                        " CanBeModified, SOPCompleted, CreatedBy, CreateDate) VALUES"
                        " (1, 'Washing Hands', 1, 1, 1, 0, 'Pat Cook', '2024-03-01'),"
                        " (2, 'Cooling Foods', 2, 1, 0, 0, 'Pat Cook', '2024-03-02'),"
                        " (3, 'No Steps Yet', 3, 1, 1, 0, 'Pat Cook', '2024-03-03'),"
                        " (4, 'Receiving', 4, 1, 1, 0, 'Pat Cook', '2024-03-04')"),
         QStringLiteral("INSERT INTO SOPSteps (SOPStepID, SOPId, SortOrder, Verification,"
                        " StepDetail) VALUES ")
             + QStringList{step(21, 1, 10, false, "Where are hands washed?"),
                           step(17, 1, 20, false, "Mark what each hand sink holds."),
                           step(30, 1, 30, true, "How is hand washing verified?"),
                           step(12, 1, 40, true, "Mark the checks of the person in charge."),
                           step(25, 1, 50, true, "Who signs the hand washing log?"),
                           step(19, 1, 60, true, "Who keeps the records?"),
                           step(31, 2, 10, true, "How is cooling verified?"),
                           step(32, 2, 20, false, "How are foods cooled?"),
                           step(41, 4, 10, false, "Mark what is checked on delivery."),
                           step(42, 4, 20, true, "How is receiving verified?")}
                   .join(QStringLiteral(", ")),
         QStringLiteral("INSERT INTO SOPLists (SOPStepId, ItemListing, ItemSelected) VALUES ")
             + QStringList{item(17, "Soap", true), item(17, "Paper towels", false),
                           item(17, "Warm water", false), item(12, "Daily walk-through", false),
                           item(12, "Log review", false), item(41, "Temperature", false),
                           item(41, "Packaging", true), item(41, "Use-by date", false)}
                   .join(QStringLiteral(", ")),
         QStringLiteral("INSERT INTO HelpFile (SOPStepID, HelpTopic) VALUES ")
             + QStringList{helpText(21, "Example: at the hand sink by the door."),
                           helpText(30, "The person in charge watches hand washing every day."),
                           helpText(12, "Walk through the kitchen daily."),
                           helpText(19, "Records are kept for one year."),
                           helpText(19, "Records are kept for two years."),
                           helpText(31, "Cooling logs are reviewed every morning."),
                           helpText(42, "Deliveries are checked against the order.")}
                   .join(QStringLiteral(", ")),
         QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, Verification) VALUES ")
             + row({"1", "21", quoted(rtf("Our hand sink is by the door.")), "0"}) + ", "
             + row({"2", "32", quoted(rtf("We cool in shallow pans.")), "0"})});
}

DesignerFixture::~DesignerFixture()
{
    // The data module goes first, while the temporary folder is still current. The folder is
    // restored before the members are destroyed, so QTemporaryDir removes a folder that is no
    // longer current.
    disconnect();
    QDir::setCurrent(m_previousDir);
    // A null saved value means the variable is unset again; any other value is put back.
    if (m_previousConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
}

void DesignerFixture::sql(const QStringList &statements)
{
    velmora::test::runStatements(TData::databaseFileName(), statements);
}

QList<QVariantList> DesignerFixture::rows(const QString &statement)
{
    return velmora::test::queryRows(TData::databaseFileName(), statement);
}

QVariant DesignerFixture::value(const QString &statement)
{
    return velmora::test::queryValue(TData::databaseFileName(), statement);
}

void DesignerFixture::connect(int sopId, bool authoringAllowed)
{
    // Any earlier data module is destroyed before a new one is made, and AuthoringAllowed is set
    // before ConnectNexus runs.
    disconnect();
    m_data = std::make_unique<TData>();
    Data = m_data.get();
    Data->AuthoringAllowed = authoringAllowed;
    Data->ConnectNexus();
    kit::Table *list = Data->tblSOPListing;
    // As in a listing search, QFAIL here returns only from connect, so open still builds the form
    // after a failed search.
    for (list->first(); !list->eof(); list->next()) {
        if (list->fieldByName(QStringLiteral("SOPId"))->asInteger() == sopId)
            return;
    }
    QFAIL("no such SOP");
}

std::unique_ptr<TfrmSOPMaker> DesignerFixture::open(int sopId, bool authoringAllowed)
{
    connect(sopId, authoringAllowed);
    // The form is created after connect, so it finds the data module already on the wanted SOP.
    auto form = std::make_unique<TfrmSOPMaker>();
    form->show();
    return form;
}

void DesignerFixture::disconnect()
{
    // Data is cleared before the module is destroyed, so the global never points at a deleted
    // module.
    Data = nullptr;
    m_data.reset();
}

QStringList DesignerFixture::results()
{
    QStringList list;
    for (const QVariantList &r : rows(QStringLiteral(
             "SELECT SOPId, SOPStepId, Verification, Result FROM SOPData ORDER BY rowid"))) {
        // Each saved result reads as SOP/step/verification:text, for example "1/21/0:Our hand sink
        // is by the door.".
        list << QStringLiteral("%1/%2/%3:%4")
                    .arg(r[0].toString(), r[1].toString(), r[2].toString(), plainText(r[3]));
    }
    return list;
}

QStringList DesignerFixture::items(int stepId)
{
    QStringList list;
    for (const QVariantList &r :
         rows(QStringLiteral("SELECT ItemSelected, ItemListing FROM SOPLists WHERE SOPStepId = %1"
                             " ORDER BY rowid")
                  .arg(stepId))) {
        // Items read as "x Soap" when selected and "- Paper towels" when not; a null text shows as
        // "(empty)".
        const QString text = r[1].isNull() ? QStringLiteral("(empty)") : r[1].toString();
        list << (r[0].toBool() ? QStringLiteral("x ") : QStringLiteral("- ")) + text;
    }
    return list;
}

QString DesignerFixture::rtf(const QString &plainText)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 %1}").arg(plainText);
}

QString DesignerFixture::plainText(const QVariant &rtf)
{
    if (rtf.isNull())
        return QStringLiteral("(null)");
    // A null value gives "(null)", so it differs from an empty text. Trimming keeps whitespace
    // from the conversion out of comparisons.
    return kit::rtfPlainText(kit::RtfReader::read(rtf.toString().toUtf8()).document).trimmed();
}

QString DesignerFixture::shownStep(const TfrmSOPMaker &form)
{
    // The current step key plus T when TabSheet2 is showing, otherwise L, for example "17L".
    return Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asString()
           + (form.pcSOP->currentWidget() == form.TabSheet2 ? QStringLiteral("T")
                                                             : QStringLiteral("L"));
}

void DesignerFixture::nextUntil(TfrmSOPMaker &form, const QString &step)
{
    // At most eight clicks. If the step is never reached, QCOMPARE fails and shows the last step
    // reached.
    for (int i = 0; i < 8 && shownStep(form) != step; ++i)
        form.btnNext->click();
    QCOMPARE(shownStep(form), step);
}

void DesignerFixture::onSpellDialog(
    QObject *context, std::function<QString(kit::SpellDialog *, const QString &word)> answer)
{
    // The single-shot connection handles only the next dialog to open, and the connection ends if
    // context is destroyed first.
    QObject::connect(
        Data->AddictSpell31(), &kit::SpellChecker::dialogOpened, context,
        [answer](kit::SpellDialog *d) {
            // The answers are deferred to the event loop, so they run once the dialog is shown and
            // has its first issue.
            QTimer::singleShot(0, d, [d, answer] {
                // An answer that is a null string ignores the word; any other text replaces it.
                // The loop ends when the dialog finishes or has no issue left.
                while (!d->isFinished() && d->currentIssue()) {
                    const QString replacement = answer(d, d->currentIssue()->word);
                    if (replacement.isNull()) {
                        d->ignore();
                    } else {
                        d->setReplacementText(replacement);
                        d->change();
                    }
                }
            });
        },
        Qt::SingleShotConnection);
}

kit::RichEditWindow *DesignerFixture::openWindow(QWidget *editor)
{
    // Returns the first visible rich-edit window among the editor's descendants, or nullptr when
    // none is visible.
    for (auto *w : editor->findChildren<kit::RichEditWindow *>()) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}
