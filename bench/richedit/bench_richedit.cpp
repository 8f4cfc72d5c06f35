// What a keystroke costs in a rich edit bound to a memo field that holds a large RTF text,
// against the peer: the same keystroke in an unbound editor holding the same document. The
// texts are 1 MB and 8 MB of RTF (Arg is megabytes). postAfterKeystroke is the cost of the
// post that ends such an edit, where the bound editor hands its text to the field.

#include "kit/db/DataSource.h"
#include "kit/db/Database.h"
#include "kit/db/Table.h"
#include "kit/richedit/DbRichEdit.h"
#include "kit/rtf/RtfTextDocument.h"

#include <FixtureDatabase.h>

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// RTF of about `megabytes` MB: paragraphs of an SOP result with some bold and italic words.
const QByteArray &rtfText(int megabytes)
{
    static std::map<int, QByteArray> texts;
    QByteArray &rtf = texts[megabytes];
    if (!rtf.isEmpty())
        return rtf;
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    const auto paragraph = [&](int i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Step %1: wash your ").arg(i), plain);
        cursor.insertText(QStringLiteral("hands"), bold);
        cursor.insertText(QStringLiteral(" with warm water and "), plain);
        cursor.insertText(QStringLiteral("soap"), italic);
        cursor.insertText(QStringLiteral(" for twenty seconds before you handle food."), plain);
    };
    // Measure a sample, then write as many paragraphs as the size asks for.
    constexpr int sample = 200;
    for (int i = 0; i < sample; ++i)
        paragraph(i);
    const qsizetype perParagraph = kit::documentToRtf(doc).size() / sample;
    const int count = int(qint64(megabytes) * 1024 * 1024 / perParagraph);
    for (int i = sample; i < count; ++i)
        paragraph(i);
    rtf = kit::documentToRtf(doc);
    return rtf;
}

struct BoundEditor
{
    explicit BoundEditor(int megabytes)
    {
        const QString path = dir.filePath(QStringLiteral("Velmora.sqlite"));
        velmora::test::createDatabaseFromSchema(path);
        db.setPath(path);
        table = std::make_unique<kit::Table>(&db, QStringLiteral("tblSOPData"),
                                             QStringLiteral("SOPData"));
        for (const auto &[name, kind] :
             {std::pair{"SOPId", kit::FieldKind::Integer},
              std::pair{"SOPStepId", kit::FieldKind::Integer},
              std::pair{"Result", kit::FieldKind::Memo}}) {
            kit::FieldDef def;
            def.name = QString::fromLatin1(name);
            def.kind = kind;
            table->addField(def);
        }
        table->open();
        table->insert();
        table->fieldByName(QStringLiteral("SOPId"))->setAsInteger(1);
        table->fieldByName(QStringLiteral("SOPStepId"))->setAsInteger(1);
        table->fieldByName(QStringLiteral("Result"))->setBytes(rtfText(megabytes));
        table->post();
        source = std::make_unique<kit::DataSource>(table.get());
        edit.setDataSource(source.get());
        edit.setDataField(QStringLiteral("Result"));
    }

    QTemporaryDir dir;
    kit::Database db;
    std::unique_ptr<kit::Table> table;
    std::unique_ptr<kit::DataSource> source;
    kit::DbRichEdit edit;
};

void plainKeystroke(benchmark::State &state)
{
    kit::RichEdit edit;
    edit.setRtf(rtfText(int(state.range(0))));
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    for (auto _ : state)
        cursor.insertText(QStringLiteral("x"));
}

void boundKeystroke(benchmark::State &state)
{
    BoundEditor bound(int(state.range(0)));
    QTextCursor cursor(bound.edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("x")); // the first one puts the table into edit
    for (auto _ : state)
        cursor.insertText(QStringLiteral("x"));
}

void postAfterKeystroke(benchmark::State &state)
{
    BoundEditor bound(int(state.range(0)));
    for (auto _ : state) {
        QTextCursor cursor(bound.edit.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("x"));
        bound.table->post();
    }
}

} // namespace

BENCHMARK(plainKeystroke)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(boundKeystroke)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(postAfterKeystroke)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);
