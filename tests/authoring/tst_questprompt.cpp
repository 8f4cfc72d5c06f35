/*
 * Checks TfrmQuestPrompt as built: the six blocks of its read-only message, their wording,
 * characters, bold run and fonts, then the window's size, geometry and Tab order, that the text
 * fits the view without scrolling, and the result each way of closing gives. Each test function
 * builds its own prompt on the stack, so no state passes from one test to the next. Tests that
 * read the focus or the viewport height call show() first.
 */
#include <authoring/QuestPrompt.h>
#include <kit/services/Help.h>

#include <QAbstractTextDocumentLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

class tst_QuestPrompt : public QObject
{
    Q_OBJECT

private slots:
    void paragraphs();
    void typography();
    void boldWordsOnly();
    void fonts();
    void window();
    void textFitsView();
    void closing_data();
    void closing();
};

namespace {

// Collects blocks from begin() until an invalid block, in document order, so tests can index
// paragraphs by position; a QTextDocument always has at least one block, so even an empty one
// yields a list of one.
QList<QTextBlock> blocks(const QTextDocument &document)
{
    QList<QTextBlock> list;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        list << b;
    return list;
}

} // namespace

void tst_QuestPrompt::paragraphs()
{
    TfrmQuestPrompt prompt;
    const QList<QTextBlock> p = blocks(*prompt.disMessage->document());
    // Three text paragraphs at 0, 2 and 4, each followed by an empty block at 1, 3 and 5.
    QCOMPARE(p.size(), 6);
    // sops puts QChar(0x2019) between "SOP" and "s", so these comparisons fail if the text uses
    // the ASCII apostrophe instead.
    const QString sops = QStringLiteral("SOP") + QChar(0x2019) + QStringLiteral("s");
    QCOMPARE(p[0].text(), QStringLiteral("You will now be asked a series of questions to determine "
                                         "what standard operating procedures (")
                              + sops + QStringLiteral(") are needed for your facility."));
    QCOMPARE(p[1].text(), QString());
    // The double space after "prevention." and the absence of a full stop after "complete" are
    // part of the expected text; typography() checks both on their own as well.
    QCOMPARE(p[2].text(),
             QStringLiteral("All facilities should have the following SOPs for food employees "
                            "to follow: Hand washing, Personal hygiene, Bare hand contact, "
                            "Employee illness, Approved food sources, Cleaning and sanitizing, "
                            "Ware washing, and Cross contamination prevention.  This program is "
                            "designed to automatically generate these ")
                 + sops
                 + QStringLiteral(" for you. Your answers to the questions about how you "
                                  "prepare food in your facility will determine the additional "
                                  "operating procedures you will need to complete"));
    QCOMPARE(p[3].text(), QString());
    QCOMPARE(p[4].text(), QStringLiteral("Click the \"Begin the Questionnaire\" button below to "
                                         "complete the questionnaire now."));
    QCOMPARE(p[5].text(), QString());
    // Only the empty block 3 is centred; masking with Qt::AlignHorizontal_Mask ignores any
    // vertical flag set alongside the horizontal one.
    QCOMPARE(p[3].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (int i : {0, 1, 2, 4, 5})
        QCOMPARE(p[i].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

void tst_QuestPrompt::typography()
{
    TfrmQuestPrompt prompt;
    const QString text = prompt.disMessage->document()->toPlainText();
    // Exactly two, one from each sops in blocks 0 and 2, and no ASCII apostrophe anywhere in the
    // message.
    QCOMPARE(text.count(QChar(0x2019)), 2);
    QVERIFY(!text.contains(QLatin1Char('\'')));
    // One double space in the whole text, the one after "prevention.", and it is not part of a
    // longer run of spaces.
    QVERIFY(text.contains(QStringLiteral("prevention.  This")));
    QVERIFY(!text.contains(QStringLiteral("prevention.   ")));
    QCOMPARE(text.count(QStringLiteral("  ")), 1);
    // toPlainText joins blocks with newlines, so this finds block 2 ending in "complete" with the
    // empty block 3 after it.
    QVERIFY(text.contains(QStringLiteral("need to complete\n")));
    // Only the pair of quotes around the button's caption in block 4.
    QCOMPARE(text.count(QLatin1Char('"')), 2);
}

void tst_QuestPrompt::boldWordsOnly()
{
    TfrmQuestPrompt prompt;
    QString bold;
    for (const QTextBlock &b : blocks(*prompt.disMessage->document())) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // Every fragment at Bold or heavier is appended with a '|' after it, so the single
            // expected entry proves the caption is the only bold text and forms one fragment, not
            // several.
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                bold += it.fragment().text() + QLatin1Char('|');
        }
    }
    QCOMPARE(bold, QStringLiteral("Begin the Questionnaire|"));
}

void tst_QuestPrompt::fonts()
{
    TfrmQuestPrompt prompt;
    const QList<QTextBlock> p = blocks(*prompt.disMessage->document());
    // Blocks 0 to 4; the empty blocks 1 and 3 have no fragments, so for them the inner loop does
    // nothing and only the block's own char format is checked.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(p[i].charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
        QCOMPARE(p[i].charFormat().fontPointSize(), 12.0);
        for (auto it = p[i].begin(); !it.atEnd(); ++it) {
            QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList(),
                     QStringList{"Arial"});
            QCOMPARE(it.fragment().charFormat().fontPointSize(), 12.0);
        }
    }
    // Only the trailing empty block is 10 points; its font family is not checked.
    QCOMPARE(p[5].charFormat().fontPointSize(), 10.0);
}

void tst_QuestPrompt::window()
{
    TfrmQuestPrompt prompt;
    QCOMPARE(prompt.windowTitle(), QStringLiteral("Questionnaire"));
    // 728 x 375 outside, less a 4-pixel border and a 30-pixel caption.
    QCOMPARE(prompt.size(), QSize(720, 341));
    // The prompt carries no help context property at all, not even an empty value.
    QVERIFY(!prompt.property(kit::Help::ContextProperty).isValid());
    QCOMPARE(prompt.btnQuestion->text(), QStringLiteral("Begin the Questionnaire"));
    // Arial 10 points: 13 pixels.
    QCOMPARE(prompt.btnQuestion->font().family(), QStringLiteral("Arial"));
    QCOMPARE(prompt.btnQuestion->font().pixelSize(), 13);
    QVERIFY(prompt.disMessage->isReadOnly());
    QCOMPARE(prompt.disMessage->geometry(), QRect(56, 37, 609, 222));
    QCOMPARE(prompt.btnQuestion->geometry(), QRect(245, 283, 231, 37));
    // The button's rect is relative to the prompt, so it is moved by the window's top-left before
    // it is tested against the prompt's own geometry.
    QVERIFY(prompt.geometry().contains(prompt.btnQuestion->geometry().translated(
        prompt.geometry().topLeft())));
    prompt.show();
    QCOMPARE(prompt.focusWidget(), prompt.btnQuestion);
    QStringList stops;
    // Walks the focus chain once round, from the prompt back to itself, keeping only widgets whose
    // policy includes Qt::TabFocus; the result is the Tab order.
    for (QWidget *w = prompt.nextInFocusChain(); w != &prompt; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            stops << w->objectName();
    }
    QCOMPARE(stops, (QStringList{"btnQuestion", "disMessage"}));
    prompt.hide();
}

void tst_QuestPrompt::textFitsView()
{
    TfrmQuestPrompt prompt;
    prompt.show();
    QTextDocument *document = prompt.disMessage->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // Read after show(), so the viewport has its laid-out height.
    const int visible = prompt.disMessage->viewport()->height();
    for (const QTextBlock &b : blocks(*document)) {
        // Empty blocks are skipped, so only text has to end above the viewport's bottom; the
        // failing block's text is printed with the failure.
        if (!b.text().isEmpty())
            QVERIFY2(layout->blockBoundingRect(b).bottom() <= visible, qPrintable(b.text()));
    }
    // A scroll value of 0 means the view starts at the top of the message.
    QCOMPARE(prompt.disMessage->verticalScrollBar()->value(), 0);
    prompt.hide();
}

void tst_QuestPrompt::closing_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("result");
    // Clicking the button accepts the dialog; the close box, done here with close(), rejects it.
    QTest::newRow("Begin the Questionnaire") << true << int(QDialog::Accepted);
    QTest::newRow("close box") << false << int(QDialog::Rejected);
}

void tst_QuestPrompt::closing()
{
    QFETCH(bool, byButton);
    QFETCH(int, result);
    TfrmQuestPrompt prompt;
    prompt.show();
    // Both paths must hide the prompt and leave result() equal to the row's value.
    if (byButton)
        prompt.btnQuestion->click();
    else
        QVERIFY(prompt.close());
    QVERIFY(!prompt.isVisible());
    QCOMPARE(prompt.result(), result);
}

// QTEST_MAIN supplies main() with the application object, and the .moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(tst_QuestPrompt)
#include "tst_questprompt.moc"
