// Indents, tab stops and bullets set in the editor: the text stands where it stood once it has
// been stored and read again.

#include "OpenedDialog.h"
#include "kit/richedit/ParagraphDialog.h"
#include "kit/richedit/RichEdit.h"
#include "kit/richedit/RichEditWindow.h"
#include "kit/richedit/RulerBar.h"
#include "kit/richedit/TabsDialog.h"
#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedMessages.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDoubleSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>

#include <memory>
#include <optional>

using kit::RichEdit;
using MA = kit::RichEdit::MenuAction;

class tst_RichEditTabs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hangingParagraphWithStopsFromDialogs_data();
    void hangingParagraphWithStopsFromDialogs();
    void hangingParagraphFromRuler();
    void hangingStopFollowsTheIndent();
    void bulletOnHangingParagraph();

private:
    template<typename T>
    T *openedDialog(MA action);
    // A stored text of plain paragraphs, as the editors are given: tabs as "\t", paragraphs
    // ending at "\n".
    void setText(const QString &text);
    void setHangingIndent(double leftInches, double firstInches);
    // Where each word starts across the page, in pixels.
    QList<qreal> xOf(const QStringList &words) const;
    // The words' places as the editor shows them, and again after the text was stored and read.
    void verifyPlacesSurviveStoring(const QStringList &words);

    std::optional<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::unique_ptr<RichEdit> m_edit;
};

void tst_RichEditTabs::init()
{
    m_messages.emplace();
    m_edit = std::make_unique<RichEdit>();
    m_edit->resize(700, 300);
    // Laid out at its width, as on screen.
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
}

void tst_RichEditTabs::cleanup()
{
    m_edit.reset();
    m_messages.reset();
}

template<typename T>
T *tst_RichEditTabs::openedDialog(MA action)
{
    return ::openedDialog<T>(m_edit.get(), action);
}

void tst_RichEditTabs::setText(const QString &text)
{
    QString rtf = text;
    rtf.replace(u'\t', QStringLiteral("\\tab ")).replace(u'\n', QStringLiteral("\\par "));
    QVERIFY(m_edit->setRtf("{\\rtf1\\pard " + rtf.toLatin1() + "\\par}"));
}

void tst_RichEditTabs::setHangingIndent(double leftInches, double firstInches)
{
    auto *dialog = openedDialog<kit::ParagraphDialog>(MA::Paragraph);
    QVERIFY(dialog);
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("leftIndent"))->setValue(leftInches);
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("firstLineIndent"))->setValue(firstInches);
    dialog->accept();
}

QList<qreal> tst_RichEditTabs::xOf(const QStringList &words) const
{
    QList<qreal> places;
    const QTextDocument *doc = m_edit->document();
    for (const QString &word : words) {
        const QTextCursor found = doc->find(word);
        if (found.isNull())
            return {};
        const QTextBlock block = found.block();
        // Lays the paragraph out.
        doc->documentLayout()->blockBoundingRect(block);
        const int at = found.selectionStart() - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(at);
        if (!line.isValid())
            return {};
        places << block.layout()->position().x() + line.cursorToX(at);
    }
    return places;
}

void tst_RichEditTabs::verifyPlacesSurviveStoring(const QStringList &words)
{
    const QList<qreal> shown = xOf(words);
    QCOMPARE(shown.size(), words.size());
    QVERIFY(m_edit->setRtf(m_edit->rtf()));
    const QList<qreal> stored = xOf(words);
    QCOMPARE(stored.size(), words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        QVERIFY2(qAbs(stored.at(i) - shown.at(i)) < 1.0,
                 qPrintable(QStringLiteral("\"%1\" at %2, read back at %3")
                                .arg(words.at(i))
                                .arg(shown.at(i))
                                .arg(stored.at(i))));
    }
}

void tst_RichEditTabs::hangingParagraphWithStopsFromDialogs_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("first");
    // A short word before the first tab: Word and LibreOffice stop it at the left indent.
    QTest::newRow("one inch, half an inch hanging") << 1.0 << -0.5;
    // Not on a default stop: the default stops alone would put the tab elsewhere.
    QTest::newRow("three quarters, a third hanging") << 0.75 << -0.3;
}

void tst_RichEditTabs::hangingParagraphWithStopsFromDialogs()
{
    QFETCH(double, left);
    QFETCH(double, first);
    setText(QStringLiteral("1.\tHanging text that runs on long enough to wrap onto "
                                        "the next line of the paragraph, well past the margin."));
    setHangingIndent(left, first);
    m_edit->moveCursor(QTextCursor::End);
    m_edit->textCursor().insertText(QStringLiteral("\nItem\tTemp\tTime\nChicken\t165F\t15 s"));
    // The stops are set on both rows of the little table.
    QTextCursor rows = m_edit->document()->find(QStringLiteral("Item"));
    rows.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(rows);
    auto *tabs = openedDialog<kit::TabsDialog>(MA::Tabs);
    QVERIFY(tabs);
    tabs->setStop(2.5);
    tabs->setStop(4);
    tabs->accept();
    verifyPlacesSurviveStoring({QStringLiteral("Hanging"), QStringLiteral("wrap"),
                                QStringLiteral("Item"), QStringLiteral("Temp"),
                                QStringLiteral("Time"), QStringLiteral("165F"),
                                QStringLiteral("15 s")});
    // The stop at the indent is Word's and LibreOffice's own: it is not stored.
    QVERIFY(!m_edit->rtf().contains(QByteArray("\\tx") + QByteArray::number(int(left * 1440))));
}

void tst_RichEditTabs::hangingParagraphFromRuler()
{
    setText(QStringLiteral("Item\tTemp\tTime"));
    kit::RichEditWindow *window = m_edit->openEditorWindow();
    window->resize(700, 400);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    kit::RulerBar *ruler = window->ruler();
    const int bottom = ruler->height() - 3;
    // Left indent to an inch (the first line stays), then a stop at three inches.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(0), bottom));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(96), bottom));
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(288), bottom));
    window->accept();
    QCOMPARE(m_edit->document()->firstBlock().blockFormat().leftMargin(), 96.0);
    verifyPlacesSurviveStoring({QStringLiteral("Temp"), QStringLiteral("Time")});
}

// The stop at the left indent moves with the indent, and goes when the first line no longer
// hangs.
void tst_RichEditTabs::hangingStopFollowsTheIndent()
{
    setText(QStringLiteral("1.\tWash\tRinse"));
    setHangingIndent(1, -0.5);
    const auto format = [this] { return m_edit->document()->firstBlock().blockFormat(); };
    QCOMPARE(format().tabPositions(),
             QList<QTextOption::Tab>({QTextOption::Tab(48, QTextOption::LeftTab)}));
    // The indent and its stop are one step of undo.
    m_edit->undo();
    QCOMPARE(format().textIndent(), 0.0);
    QVERIFY(format().tabPositions().isEmpty());
    m_edit->redo();
    QCOMPARE(format().textIndent(), -48.0);
    QCOMPARE(format().tabPositions().size(), 1);
    verifyPlacesSurviveStoring({QStringLiteral("Wash"), QStringLiteral("Rinse")});
    setHangingIndent(1.5, -1);
    verifyPlacesSurviveStoring({QStringLiteral("Wash"), QStringLiteral("Rinse")});
    setHangingIndent(1, 0);
    verifyPlacesSurviveStoring({QStringLiteral("Wash"), QStringLiteral("Rinse")});
    QVERIFY(m_edit->document()->firstBlock().blockFormat().tabPositions().isEmpty());
}

// A paragraph with a hanging first line made a list item: its text starts where its following
// lines do, as it will when read back.
void tst_RichEditTabs::bulletOnHangingParagraph()
{
    setText(QStringLiteral("Second bullet, long enough to wrap onto a second line so "
                                        "that the hanging of the bullet text can be checked "
                                        "here, and then some more words for the wrap."));
    setHangingIndent(1, -0.5);
    m_edit->menuAction(MA::Bullet)->trigger();
    QVERIFY(m_edit->document()->firstBlock().textList());
    verifyPlacesSurviveStoring({QStringLiteral("Second"), QStringLiteral("words")});
    m_edit->menuAction(MA::Bullet)->trigger();
    QVERIFY(!m_edit->document()->firstBlock().textList());
    verifyPlacesSurviveStoring({QStringLiteral("Second"), QStringLiteral("words")});
}

QTEST_MAIN(tst_RichEditTabs)
#include "tst_richedittabs.moc"
