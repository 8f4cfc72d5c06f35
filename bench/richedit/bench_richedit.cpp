// What a keystroke costs in a rich edit bound to a memo field that holds a large RTF text,
// against the peer: the same keystroke in an unbound editor holding the same document. The
// texts are 1 MB and 8 MB of RTF (Arg is megabytes). postAfterKeystroke is the cost of the
// post that ends such an edit, where the bound editor hands its text to the field.
//
// storePastedPhotograph: the RTF of an editor into which HTML naming a 3000 x 2000 JPEG
// photograph was pasted, against the peer writeJpegBytes: the RTF writer writing a text that
// holds the same JPEG bytes (the least a stored photograph can cost).

#include "kit/db/DataSource.h"
#include "kit/db/Database.h"
#include "kit/db/Table.h"
#include "kit/richedit/DbRichEdit.h"
#include "kit/rtf/RtfTextDocument.h"
#include "kit/rtf/RtfWriter.h"

#include <FixtureDatabase.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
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

// A photograph's JPEG file: smooth shades with grain, as a camera gives.
struct Photograph
{
    Photograph()
    {
        QImage image(3000, 2000, QImage::Format_RGB32);
        QRandomGenerator random(3);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = int(random.bounded(24));
                line[x] = qRgb((x / 12 + grain) % 256, (y / 8 + grain) % 256,
                               ((x + y) / 20 + grain) % 256);
            }
        }
        image.save(path, "JPEG", 90);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QByteArray bytes;
};

const Photograph &photograph()
{
    static const Photograph photo;
    return photo;
}

void storePastedPhotograph(benchmark::State &state)
{
    kit::RichEdit edit;
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<p>Sink <img src=\"%1\"> for hands</p>")
                      .arg(QUrl::fromLocalFile(photograph().path).toString()));
    QApplication::clipboard()->setMimeData(mime);
    edit.paste();
    qsizetype size = 0;
    for (auto _ : state)
        size = edit.rtf().size();
    state.counters["rtf_MB"] = double(size) / (1024 * 1024);
    state.counters["jpeg_MB"] = double(photograph().bytes.size()) / (1024 * 1024);
}

void writeJpegBytes(benchmark::State &state)
{
    kit::RtfDocument model;
    kit::RtfParagraph &p = model.addParagraph(QStringLiteral("Sink "));
    kit::RtfRun run;
    run.picture = kit::RtfPicture{kit::RtfPicture::Format::Jpeg, photograph().bytes, 9360, 6240};
    p.runs.append(run);
    qsizetype size = 0;
    for (auto _ : state)
        size = kit::RtfWriter::write(model).size();
    state.counters["rtf_MB"] = double(size) / (1024 * 1024);
}

} // namespace

BENCHMARK(storePastedPhotograph)->Unit(benchmark::kMillisecond);
BENCHMARK(writeJpegBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(plainKeystroke)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(boundKeystroke)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(postAfterKeystroke)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);
