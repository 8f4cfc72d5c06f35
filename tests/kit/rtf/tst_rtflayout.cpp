#include "RtfReader.h"
#include "RtfTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

#include <cmath>

using namespace kit;

// Where the editors and the printouts put the lines of indented paragraphs, labels and tab
// stops: where LibreOffice puts them for the same RTF. Distances in twips from the margin.
class tst_RtfLayout : public QObject
{
    Q_OBJECT

private slots:
    void hangingLinesAlign_data();
    void hangingLinesAlign();
    void listLabelThatDoesNotHang_data();
    void listLabelThatDoesNotHang();
    void tabStopsFromTheMargin_data();
    void tabStopsFromTheMargin();
    void defaultTabStopsEveryHalfInch();
};

namespace {

constexpr double twipsPerPixel = 15.0;
const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23"
                        "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li360}"
                        "{\\listlevel\\levelnfc0{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}"
                        "\\fi-360\\li1440}\\listid1}}"
                        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
const QString words = QStringLiteral(
    "during food preparation, as often as necessary to remove soil and contamination and to "
    "prevent cross contamination when changing tasks, and more words so that the paragraph "
    "runs over several lines of the page");

// A document as the editors lay it out, one inch of text width being 96 pixels.
struct Laid
{
    explicit Laid(const QByteArray &rtf)
    {
        rtfToDocument(rtf, &document);
        document.setDocumentMargin(0);
        document.setTextWidth(600);
        document.documentLayout()->documentSize();
    }

    // The x of a position of the block, in twips from the margin.
    int xOf(const QTextBlock &block, int position) const
    {
        const QTextLayout *layout = block.layout();
        const QTextLine line = layout->lineForTextPosition(position);
        const double x = layout->position().x() + line.cursorToX(position);
        return int(std::lround(x * twipsPerPixel));
    }
    int lineStart(const QTextBlock &block, int line) const
    {
        const QTextLayout *layout = block.layout();
        const double x = layout->position().x() + layout->lineAt(line).x();
        return int(std::lround(x * twipsPerPixel));
    }

    QTextDocument document;
};

} // namespace

void tst_RtfLayout::hangingLinesAlign_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<int>("text");         // where the text of every line starts
    QTest::addColumn<int>("label");        // where the first line starts, -1: a list's label
    QTest::addColumn<QString>("prefix");   // the text before the first line's own text
    // The food-code texts: bullets of a list, label hanging a quarter inch.
    QTest::newRow("bullet list") << QByteArray("\\pard\\li360\\fi-360\\sa60\\ls1\\ilvl0\\f0\\fs20 "
                                               "{\\listtext\\u8226?\\tab}")
                                 << 360 << -1 << QString();
    QTest::newRow("numbered list, level 2")
        << QByteArray("\\pard\\li1440\\fi-360\\ls1\\ilvl1\\f0\\fs20 ") << 1440 << -1 << QString();
    QTest::newRow("list deeper than Qt's own indent")
        << QByteArray("\\pard\\li2160\\fi-720\\ls1\\ilvl0\\f0\\fs20 ") << 2160 << -1 << QString();
    // A label typed in front of the text, a tab after it: the tab stops at the left indent.
    QTest::newRow("typed bullet") << QByteArray("\\pard\\li360\\fi-360\\f0\\fs20 \\u8226?\\tab ")
                                  << 360 << 0 << QStringLiteral("\u2022\t");
    QTest::newRow("typed number") << QByteArray("\\pard\\li720\\fi-360\\f0\\fs20 1.\\tab ")
                                  << 720 << 360 << QStringLiteral("1.\t");
    QTest::newRow("step caption") << QByteArray("\\pard\\li1440\\fi-720\\f0\\fs20 Step 1:\\tab ")
                                  << 1440 << 720 << QStringLiteral("Step 1:\t");
    // A stop of the paragraph's own on the way wins.
    QTest::newRow("own stop first")
        << QByteArray("\\pard\\li1440\\fi-1440\\tx720\\f0\\fs20 a\\tab b\\tab ") << 1440 << 0
        << QStringLiteral("a\tb\t");
}

void tst_RtfLayout::hangingLinesAlign()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(int, text);
    QFETCH(int, label);
    QFETCH(QString, prefix);
    const Laid laid(head + paragraph + words.toLatin1() + "\\par}");
    const QTextBlock block = laid.document.firstBlock();
    QCOMPARE(block.text(), prefix + words);
    QVERIFY(block.layout()->lineCount() >= 3);
    // The first line's own text, after any label, starts where the next lines do.
    QCOMPARE(laid.xOf(block, int(prefix.size())), text);
    QCOMPARE(laid.lineStart(block, 1), text);
    QCOMPARE(laid.lineStart(block, 2), text);
    if (label >= 0)
        QCOMPARE(laid.lineStart(block, 0), label);
    else
        QVERIFY(block.textList());
}

void tst_RtfLayout::listLabelThatDoesNotHang_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<int>("firstLine");    // where the first line's text starts
    QTest::addColumn<int>("nextLines");
    QTest::newRow("at the margin") << QByteArray("\\pard\\ls1\\li0\\fi0 ") << 720 << 0;
    QTest::newRow("indented") << QByteArray("\\pard\\ls1\\li360\\fi0 ") << 720 << 360;
    QTest::newRow("first line further in")
        << QByteArray("\\pard\\ls1\\li360\\fi720 ") << 1440 << 360;
    QTest::newRow("own stop") << QByteArray("\\pard\\ls1\\li0\\fi0\\tx1080 ") << 1080 << 0;
}

void tst_RtfLayout::listLabelThatDoesNotHang()
{
    // The label stands at the first line's start and its tab takes the text on to the next
    // stop, as in LibreOffice: Qt, which draws the label in front of the text, shows it there
    // instead of out of sight left of the margin.
    QFETCH(QByteArray, paragraph);
    QFETCH(int, firstLine);
    QFETCH(int, nextLines);
    const QByteArray rtf = head + paragraph + words.toLatin1() + "\\par}";
    const Laid laid(rtf);
    const QTextBlock block = laid.document.firstBlock();
    QVERIFY(block.textList());
    QCOMPARE(laid.xOf(block, 0), firstLine);
    QCOMPARE(laid.lineStart(block, 1), nextLines);
    // Written back as it was read.
    QCOMPARE(RtfReader::read(documentToRtf(laid.document)).document.blocks,
             RtfReader::read(rtf).document.blocks);
}

void tst_RtfLayout::tabStopsFromTheMargin_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<QString>("before");   // the text up to the tab's stop
    QTest::addColumn<int>("stop");
    QTest::newRow("no indent") << QByteArray("\\pard\\tx1440 a\\tab b") << u"a\t"_qs << 1440;
    QTest::newRow("left indent") << QByteArray("\\pard\\li720\\tx1440 c\\tab d") << u"c\t"_qs
                                 << 1440;
    QTest::newRow("first-line indent")
        << QByteArray("\\pard\\fi720\\tx2880 e\\tab f") << u"e\t"_qs << 2880;
    QTest::newRow("past the hanging indent")
        << QByteArray("\\pard\\li1440\\fi-720\\tx2160 g\\tab h\\tab i") << u"g\th\t"_qs << 2160;
    QTest::newRow("right stop") << QByteArray("\\pard\\li720\\tqr\\tx4320 j\\tab 12.50")
                                << u"j\t12.50"_qs << 4320;
    QTest::newRow("list item") << QByteArray("\\pard\\li720\\fi-360\\ls1\\tx2880 k\\tab l")
                               << u"k\t"_qs << 2880;
}

void tst_RtfLayout::tabStopsFromTheMargin()
{
    // RTF counts tab stops from the margin, whatever the indents.
    QFETCH(QByteArray, paragraph);
    QFETCH(QString, before);
    QFETCH(int, stop);
    const Laid laid(head + paragraph + "\\par}");
    const QTextBlock block = laid.document.firstBlock();
    QVERIFY(block.text().startsWith(before));
    QVERIFY(qAbs(laid.xOf(block, int(before.size())) - stop) <= 15);
}

void tst_RtfLayout::defaultTabStopsEveryHalfInch()
{
    const Laid laid(head + "\\pard\\li720 a\\tab b\\tab c\\par}");
    const QTextBlock block = laid.document.firstBlock();
    QCOMPARE(laid.xOf(block, 2), 1440);
    QCOMPARE(laid.xOf(block, 4), 2160);
}

QTEST_MAIN(tst_RtfLayout)
#include "tst_rtflayout.moc"
