/*
 * Drives the SOP Designer form through every SOP of a copy of the shipped database, then checks
 * that database row by row. Each data row runs in a fresh temporary working directory that holds
 * the database copy and its own config directory, and cleanup puts back the previous directory and
 * environment. wholeSop takes a snapshot of the listed tables and copies it as the expected state.
 * While it clicks through the steps it ticks list items, adds one item and types into results, and
 * edits the expected state to match. After the form and data module are destroyed, a second
 * snapshot is compared: new list rows and result rows are checked on their own, and every other
 * field must equal the expected value.
 */
#include <authoring/SOPMaker.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedHelp.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>

#include "DesignerFixture.h"
#include <FixtureDatabase.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Writes whole SOPs of the shipped catalogue through the SOP Designer, as a user would, and reads
// the database afterwards: exactly the rows and texts the user made, nothing else changed.

namespace {

// Only these tables are snapshotted and compared, so a change to any other table goes unnoticed.
const QStringList kTables = {"Facility", "Organization", "HelpFile",  "FoodCode",
                             "Questions", "SOPListing",  "SOPLists",  "SOPSteps",
                             "SOPData",  "Training",     "HelpDocs"};

using Rows = QMap<qint64, QVariantMap>;
using Snapshot = QMap<QString, Rows>;

// Every row of every table by rowid, with blobs as their digest.
Snapshot snapshot()
{
    Snapshot tables;
    for (const QString &table : kTables) {
        const QList<QVariantList> names = velmora::test::queryRows(
            TData::databaseFileName(), QStringLiteral("SELECT name FROM pragma_table_info('%1')"
                                                      " ORDER BY cid")
                                           .arg(table));
        QStringList columns;
        for (const QVariantList &n : names)
            columns << n.first().toString();
        Rows rows;
        for (const QVariantList &r : velmora::test::queryRows(
                 TData::databaseFileName(),
                 QStringLiteral("SELECT rowid, %1 FROM %2").arg(columns.join(u','), table))) {
            QVariantMap row;
            for (int c = 0; c < columns.size(); ++c) {
                QVariant v = r.at(c + 1);
                // Blobs are replaced by their hex SHA-1 digest, so two blobs compare equal as
                // strings only when their bytes match.
                if (v.typeId() == QMetaType::QByteArray)
                    v = QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Sha1)
                            .toHex();
                row.insert(columns.at(c), v);
            }
            // Rows are keyed by rowid, so before and after rows pair up even if the query returns
            // them in another order.
            rows.insert(r.first().toLongLong(), row);
        }
        tables.insert(table, rows);
    }
    return tables;
}

// One result row the test expects in SOPData: the step it belongs to, its verification flag and
// the full text left in the editor.
struct Result
{
    int stepId;
    bool verification;
    QString text;
};

} // namespace

class tst_SOPMakerShipped : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeSop_data();
    void wholeSop();

private:
    // A new directory for each data row; cleanup restores the working directory before releasing
    // it, so the directory being removed is no longer current.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    // Stays null when the variable was unset, so cleanup can unset it again rather than set it to
    // an empty value.
    QByteArray m_previousConfig;
};

void tst_SOPMakerShipped::initTestCase()
{
    m_previousDir = QDir::currentPath();
    m_previousConfig = qgetenv("XDG_CONFIG_HOME");
    QVERIFY(QFile::exists(QStringLiteral(VELMORA_SHIPPED_DATABASE)));
}

void tst_SOPMakerShipped::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    QDir().mkdir(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QDir::current().filePath(QStringLiteral("config")).toUtf8());
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_SHIPPED_DATABASE), TData::databaseFileName()));
    // Owner read and write are set so the Designer can write to the copy, whatever permissions the
    // copy came with.
    QFile::setPermissions(TData::databaseFileName(), QFile::ReadOwner | QFile::WriteOwner);
}

void tst_SOPMakerShipped::cleanup()
{
    QDir::setCurrent(m_previousDir);
    if (m_previousConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
    m_dir.reset();
}

void tst_SOPMakerShipped::wholeSop_data()
{
    // One data row per SOP, read from the shipped file rather than the working copy and ordered by
    // id; the tag is the id and the name, for example "3 Handwashing".
    QTest::addColumn<int>("sop");
    for (const QVariantList &r : velmora::test::queryRows(
             QStringLiteral(VELMORA_SHIPPED_DATABASE),
             QStringLiteral("SELECT SOPId, SOPName FROM SOPListing ORDER BY SOPId"))) {
        QTest::addRow("%d %s", r[0].toInt(), qPrintable(r[1].toString())) << r[0].toInt();
    }
}

void tst_SOPMakerShipped::wholeSop()
{
    QFETCH(int, sop);
    // What the SOP information dialog records before the Designer opens.
    velmora::test::runStatements(
        TData::databaseFileName(),
        {QStringLiteral("UPDATE SOPListing SET CreatedBy = 'Dana Whitfield', CreateDate ="
                        " '2024-05-14' WHERE SOPId = %1")
             .arg(sop)});
    // Taken after the update, so the creator fields count as baseline and not as changes made by
    // the Designer.
    const Snapshot before = snapshot();
    // The baseline must hold no results, so every SOPData row found afterwards was written during
    // this run.
    QVERIFY(before.value(QStringLiteral("SOPData")).isEmpty());

    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    kit::ScopedService<kit::Help, kit::ScriptedHelp> help;
    // Queued answer "yes" for the single confirmation expected when the last step is passed, which
    // is checked after the loop.
    messages->answers.push_back(true);
    auto data = std::make_unique<TData>();
    Data = data.get();
    // Clears the global if a failed check returns early, so it never points at a destroyed module.
    const auto forget = qScopeGuard([] { Data = nullptr; });
    Data->ConnectNexus();
    kit::Table *listing = Data->tblSOPListing;
    // Moves the listing cursor to the SOP under test; the id always exists because the data rows
    // come from this same table.
    for (listing->first(); listing->fieldByName(QStringLiteral("SOPId"))->asInteger() != sop;)
        listing->next();

    // The user's work, and what it must leave in the database.
    Snapshot expected = before;
    // Starts from the baseline; only the changes the user's actions should cause are edited in.
    QVariantMap &sopRow = expected[QStringLiteral("SOPListing")][sop];
    sopRow[QStringLiteral("SOPCompleted")] = 1;
    QList<Result> results;
    QVariantMap addedItem;

    auto form = std::make_unique<TfrmSOPMaker>();
    form->show();
    // Each pass handles the page for the current step and clicks Next; the form hides itself after
    // the last step, and the cap of 20 passes stops a run that never ends.
    for (int steps = 0; form->isVisible(); ++steps) {
        QVERIFY2(steps < 20, "the steps never end");
        // Read before Next is clicked, because Next moves the step cursor.
        const int stepId = Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
        const bool verification =
            Data->tblSOPSteps->fieldByName(QStringLiteral("Verification"))->asBoolean();
        if (form->pcSOP->currentWidget() == form->TabSheet3) {
            // Tick every second item; add one item to the first list.
            kit::DatasetTableModel *model = form->grdLists->tableModel();
            // Ticks rows 0, 2, 4 and so on: five items tick rows 0, 2 and 4. The model row is
            // taken to be the same as the dataset row when looking up the rowid.
            for (int row = 0; row < model->rowCount(); row += 2) {
                const qint64 rowid = Data->tblSOPLists->rowId(row);
                QVERIFY(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
                expected[QStringLiteral("SOPLists")][rowid][QStringLiteral("ItemSelected")] = 1;
            }
            // Only the first lists page visited gets the new item.
            if (addedItem.isEmpty()) {
                form->btnAddItem->click();
                const QModelIndex cell = form->grdLists->currentIndex();
                QVERIFY(model->setData(cell, QStringLiteral("Hand sink at the prep station")));
                QVERIFY(model->setData(cell.siblingAtColumn(0), Qt::Checked,
                                       Qt::CheckStateRole));
                addedItem = {{QStringLiteral("SOPStepId"), stepId},
                             {QStringLiteral("ItemListing"),
                              QStringLiteral("Hand sink at the prep station")},
                             {QStringLiteral("ItemSelected"), 1}};
            }
        } else {
            const bool proposed = Data->tblSOPData->state() == kit::DatasetState::Insert;
            QString text = form->fldResults->toPlainText();
            // Insert state means the form proposed a result, so the editor must already hold text;
            // otherwise it must be empty.
            QCOMPARE(text.isEmpty(), !proposed);
            if (!form->fldResults->isReadOnly()) {
                // Verification steps append to the proposed text, so the added text starts with a
                // space. Other steps get the pass number, so the third pass types "step 3".
                const QString typed = verification ? QStringLiteral(" Checked weekly by Dana.")
                                                   : QStringLiteral("Our own way, step %1.")
                                                         .arg(steps + 1);
                form->fldResults->moveCursor(QTextCursor::End);
                QTest::keyClicks(form->fldResults, typed);
                text += typed;
            }
            // A step whose editor stays empty should leave no result row.
            if (!text.isEmpty())
                results.append({stepId, verification, text});
        }
        form->btnNext->click();
    }
    QCOMPARE(messages->confirmed,
             QStringList{QStringLiteral("SOP Steps Completed, return to SOP Lists?")});
    // A lists page must have been visited unless the shipped database had no list items at all.
    QVERIFY(!addedItem.isEmpty() || before.value(QStringLiteral("SOPLists")).isEmpty());
    form.reset();
    // The form is destroyed first, then the global is cleared before the module it points to is
    // destroyed.
    Data = nullptr;
    data.reset();

    Snapshot after = snapshot();
    // The new item: the one row of SOPLists that was not there before.
    Rows &items = after[QStringLiteral("SOPLists")];
    QList<qint64> added;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (!before.value(QStringLiteral("SOPLists")).contains(it.key()))
            added << it.key();
    }
    QCOMPARE(added.size(), addedItem.isEmpty() ? 0 : 1);
    if (!added.isEmpty()) {
        const QVariantMap row = items.take(added.first());
        for (auto it = addedItem.cbegin(); it != addedItem.cend(); ++it)
            QCOMPARE(row.value(it.key()).toString(), it.value().toString());
    }
    // The results, one per text step the user wrote or accepted, in the order written.
    const Rows written = after.take(QStringLiteral("SOPData"));
    expected.remove(QStringLiteral("SOPData"));
    QCOMPARE(written.size(), results.size());
    int i = 0;
    for (const QVariantMap &row : written) {
        const Result &r = results.at(i++);
        QCOMPARE(row.value(QStringLiteral("SOPId")).toInt(), sop);
        QCOMPARE(row.value(QStringLiteral("SOPStepId")).toInt(), r.stepId);
        QCOMPARE(row.value(QStringLiteral("Verification")).toBool(), r.verification);
        QCOMPARE(DesignerFixture::plainText(row.value(QStringLiteral("Result"))), r.text);
    }
    // Everything else exactly as expected, table by table.
    for (const QString &table : after.keys()) {
        const Rows &got = after.value(table);
        const Rows &want = expected.value(table);
        QCOMPARE(got.keys(), want.keys());
        for (auto it = got.cbegin(); it != got.cend(); ++it) {
            const QVariantMap &w = want.value(it.key());
            for (auto f = it.value().cbegin(); f != it.value().cend(); ++f) {
                QVERIFY2(f.value().toString() == w.value(f.key()).toString(),
                         qPrintable(QStringLiteral("%1 row %2 %3: %4, expected %5")
                                        .arg(table)
                                        .arg(it.key())
                                        .arg(f.key(), f.value().toString(),
                                             w.value(f.key()).toString())));
            }
        }
    }
}

// Builds main so that it runs every slot of the test class, including each row of wholeSop.
QTEST_MAIN(tst_SOPMakerShipped)
#include "tst_sopmakershipped.moc"
