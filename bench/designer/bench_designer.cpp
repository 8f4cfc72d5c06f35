// The SOP Designer at the two places where a kitchen manager waits on it:
//
// - a step change: "Next Step" and "Prior Step" through the longest shipped SOP, over the
//   shipped catalogue (1x) and over one with ten times the rows (10x: every list step with ten
//   times its items, ten times the steps, help texts and results in the tables). Its peer is the
//   bare data work of the same step changes (moving the steps, ranging items and result)
//   without the screen, so the ratio is what the screen's controls cost on top;
// - a keystroke into a result of 5,000 words (and of 50,000) with live spelling on: the key,
//   the layout and paint of the editor and what the binding to the result does with it. Its
//   peer is the same keystroke into an unbound editor with live spelling, so the ratio is the
//   binding's price. The live check that follows a pause in typing is measured on its own,
//   against the check of the whole result.
#include <authoring/SOPMaker.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/richedit/RichEdit.h>
#include <kit/rtf/RtfTextDocument.h>
#include <kit/services/ScriptedHelp.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/spell/LiveSpelling.h>
#include <kit/spell/SpellChecker.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>

#include <map>
#include <memory>

namespace {

void exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// About `words` words of plain English, in paragraphs of about a hundred, with a misspelt word
// now and then as a real text has them.
QString prose(int words)
{
    static const QStringList sentence = QStringLiteral(
        "The opening cook checks every hand sink for soap paper towels and warm water before "
        "the first delivery arrives and writes the time on the log sheet by the door so that "
        "the person in charge can see at a glance that the chek was made today")
                                            .split(u' ');
    QString text;
    for (int i = 0; i < words; ++i) {
        text += sentence.at(i % sentence.size());
        text += (i + 1) % 100 == 0 ? QStringLiteral(".\n") : QStringLiteral(" ");
    }
    return text;
}

QString rtfOf(const QString &plain)
{
    QTextDocument document;
    document.setPlainText(plain);
    return QString::fromLatin1(kit::documentToRtf(document));
}

// A working folder with a copy of the shipped database, its rows multiplied by `scale`, and
// `words` words of result written for the first text step of the longest SOP.
class Workspace
{
public:
    Workspace(int scale, int words)
    {
        QDir folder(m_dir.path());
        folder.mkdir(QStringLiteral("Data"));
        folder.mkdir(QStringLiteral("config"));
        const QString database = folder.filePath(TData::databaseFileName());
        QFile::copy(QDir(QStringLiteral(VELMORA_APP_DIR)).filePath(TData::databaseFileName()),
                    database);
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("bench"));
            db.setDatabaseName(database);
            db.open();
            QSqlQuery q(db);
            exec(q, QStringLiteral("SELECT s.SOPId FROM SOPSteps s GROUP BY s.SOPId ORDER BY"
                                   " COUNT(*) DESC, (SELECT COUNT(*) FROM SOPLists l JOIN"
                                   " SOPSteps t ON l.SOPStepId = t.SOPStepID WHERE t.SOPId ="
                                   " s.SOPId) DESC, s.SOPId LIMIT 1"));
            q.next();
            m_sop = q.value(0).toInt();
            exec(q, QStringLiteral("UPDATE SOPListing SET CreatedBy = 'Bench' WHERE SOPId = %1")
                        .arg(m_sop));
            exec(q, QStringLiteral("CREATE TEMP TABLE ShippedItems AS SELECT * FROM SOPLists"));
            for (int copy = 1; copy < scale; ++copy) {
                exec(q, QStringLiteral("INSERT INTO SOPLists (ItemSelected, ItemListing,"
                                       " SOPStepId) SELECT ItemSelected, ItemListing || ' (%1)',"
                                       " SOPStepId FROM ShippedItems")
                            .arg(copy));
                const int offset = copy * 10000;
                exec(q, QStringLiteral("INSERT INTO SOPSteps (SortOrder, SOPId, SOPStepID,"
                                       " Verification, StepDetail) SELECT SortOrder, SOPId + %1,"
                                       " SOPStepID + %1, Verification, StepDetail FROM SOPSteps"
                                       " WHERE SOPStepID < 10000")
                            .arg(offset));
                exec(q, QStringLiteral("INSERT INTO HelpFile (SOPStepID, HelpTopic) SELECT"
                                       " SOPStepID + %1, HelpTopic FROM HelpFile WHERE SOPStepID"
                                       " < 10000")
                            .arg(offset));
                exec(q, QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result,"
                                       " Verification) SELECT s.SOPId, s.SOPStepID, h.HelpTopic,"
                                       " s.Verification FROM HelpFile h JOIN SOPSteps s ON"
                                       " s.SOPStepID = h.SOPStepID WHERE h.SOPStepID >= %1 AND"
                                       " h.SOPStepID < %2")
                            .arg(offset)
                            .arg(offset + 10000));
            }
            if (words > 0) {
                exec(q, QStringLiteral("SELECT s.SOPStepID FROM SOPSteps s WHERE s.SOPId = %1"
                                       " AND NOT EXISTS (SELECT 1 FROM SOPLists l WHERE"
                                       " l.SOPStepId = s.SOPStepID) ORDER BY s.SortOrder LIMIT 1")
                            .arg(m_sop));
                q.next();
                m_textStep = q.value(0).toInt();
                q.prepare(QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result,"
                                         " Verification) VALUES (?, ?, ?, 0)"));
                q.addBindValue(m_sop);
                q.addBindValue(m_textStep);
                q.addBindValue(rtfOf(prose(words)));
                if (!q.exec())
                    qFatal("%s", qPrintable(q.lastError().text()));
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }

    QString folder() const { return m_dir.path(); }
    int sop() const { return m_sop; }
    int textStep() const { return m_textStep; }

private:
    QTemporaryDir m_dir;
    int m_sop = 0;
    int m_textStep = 0;
};

Workspace &workspace(int scale, int words)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Workspace>> made;
    auto &w = made[{scale, words}];
    if (!w)
        w = std::make_unique<Workspace>(scale, words);
    return *w;
}

// The data module of a workspace, with tblSOPListing on its SOP as the SOP list leaves it.
class Session
{
public:
    explicit Session(const Workspace &w)
    {
        QDir::setCurrent(w.folder());
        qputenv("XDG_CONFIG_HOME", QDir(w.folder()).filePath(QStringLiteral("config")).toUtf8());
        kit::Messages::install(std::make_unique<kit::ScriptedMessages>());
        kit::Help::install(std::make_unique<kit::ScriptedHelp>());
        m_data = std::make_unique<TData>();
        Data = m_data.get();
        Data->ConnectNexus();
        kit::Table *list = Data->tblSOPListing;
        for (list->first(); !list->eof(); list->next()) {
            if (list->fieldByName(QStringLiteral("SOPId"))->asInteger() == w.sop())
                break;
        }
    }
    ~Session()
    {
        Data = nullptr;
        m_data.reset();
        kit::Help::install(nullptr);
        kit::Messages::install(nullptr);
    }

private:
    std::unique_ptr<TData> m_data;
};

// Forward through every step with "Next Step", back with "Prior Step": 2 (steps - 1) changes.
void BM_StepChange(benchmark::State &state)
{
    const Workspace &w = workspace(int(state.range(0)), 0);
    Session session(w);
    TfrmSOPMaker form;
    form.show();
    QApplication::processEvents();
    const int steps = Data->tblSOPSteps->recordCount();
    for (auto _ : state) {
        for (int i = 1; i < steps; ++i) {
            form.btnNext->click();
            QApplication::processEvents();
        }
        for (int i = 1; i < steps; ++i) {
            form.btnPrior->click();
            QApplication::processEvents();
        }
    }
    state.counters["steps"] = steps;
    state.counters["per_change"] = benchmark::Counter(
        2.0 * (steps - 1), benchmark::Counter::kIsIterationInvariantRate
                               | benchmark::Counter::kInvert);
    form.hide();
}

// The peer: the same moves and ranges on the bare tables.
void BM_StepRangesOnly(benchmark::State &state)
{
    const Workspace &w = workspace(int(state.range(0)), 0);
    Session session(w);
    kit::Table *steps = Data->tblSOPSteps;
    const int sop = w.sop();
    steps->setRange({sop});
    const auto load = [&] {
        const int step = steps->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
        Data->tblSOPLists->setRange({step});
        Data->tblSOPData->setRange({sop, step});
        benchmark::DoNotOptimize(Data->tblSOPLists->recordCount());
    };
    const int count = steps->recordCount();
    for (auto _ : state) {
        for (int i = 1; i < count; ++i) {
            steps->next();
            load();
        }
        for (int i = 1; i < count; ++i) {
            steps->prior();
            load();
        }
    }
    state.counters["per_change"] = benchmark::Counter(
        2.0 * (count - 1), benchmark::Counter::kIsIterationInvariantRate
                               | benchmark::Counter::kInvert);
}

// One typed character, sent as the keyboard sends it, and the paint that shows it.
void typeKey(QWidget *target, int n)
{
    static const QString keys = QStringLiteral("the cook checks soap ");
    const QChar c = keys.at(n % keys.size());
    const int key = c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.unicode() - u'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

void openOnTextStep(TfrmSOPMaker &form, const Workspace &w)
{
    form.show();
    for (int i = 0; i < 10
                    && Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger()
                           != w.textStep();
         ++i)
        form.btnNext->click();
    form.fldResults->moveCursor(QTextCursor::End);
    QApplication::processEvents();
}

void BM_KeystrokeIntoResult(benchmark::State &state)
{
    const Workspace &w = workspace(1, int(state.range(0)));
    Session session(w);
    TfrmSOPMaker form;
    openOnTextStep(form, w);
    form.fldResults->liveSpelling()->recheckNow();
    const int before = form.fldResults->document()->characterCount();
    int n = 0;
    for (auto _ : state)
        typeKey(form.fldResults, n++);
    state.counters["typed"] = double(form.fldResults->document()->characterCount() - before);
    state.counters["live_spelling"] = form.fldResults->isLiveSpellingEnabled() ? 1 : 0;
    Data->tblSOPData->cancel();
    form.hide();
}

// The peer: the same keystroke into an editor with the same text and live spelling, bound to
// nothing.
void BM_KeystrokeUnbound(benchmark::State &state)
{
    const Workspace &w = workspace(1, int(state.range(0)));
    Session session(w);
    kit::RichEdit editor;
    editor.resize(780, 208);
    editor.setFont(QFont(QStringLiteral("Arial"), 12));
    editor.setSpellChecker(Data->AddictSpell31());
    editor.setRtf(rtfOf(prose(int(state.range(0)))).toLatin1());
    editor.show();
    editor.moveCursor(QTextCursor::End);
    editor.liveSpelling()->recheckNow();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state)
        typeKey(&editor, n++);
}

// What the pause after a keystroke costs: the live check of the paragraph typed in (the
// keystroke itself is measured above).
void BM_LiveCheckAfterPause(benchmark::State &state)
{
    const Workspace &w = workspace(1, int(state.range(0)));
    Session session(w);
    TfrmSOPMaker form;
    openOnTextStep(form, w);
    kit::LiveSpelling *live = form.fldResults->liveSpelling();
    live->recheckNow();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typeKey(form.fldResults, n++);
        state.ResumeTiming();
        live->recheckEdits();
    }
    state.counters["underlined"] = double(live->issues().size());
    Data->tblSOPData->cancel();
    form.hide();
}

// Its peer: the live check of the whole result, as after a change of the dictionary.
void BM_LiveCheckWholeResult(benchmark::State &state)
{
    const Workspace &w = workspace(1, int(state.range(0)));
    Session session(w);
    TfrmSOPMaker form;
    openOnTextStep(form, w);
    kit::LiveSpelling *live = form.fldResults->liveSpelling();
    for (auto _ : state)
        live->recheckNow();
    state.counters["underlined"] = double(live->issues().size());
    form.hide();
}

} // namespace

// Real time: what the user waits for, paints included.
BENCHMARK(BM_StepChange)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepRangesOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeystrokeIntoResult)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_KeystrokeUnbound)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LiveCheckAfterPause)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LiveCheckWholeResult)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
