/*
 * Tests the editor's dialogs by opening each one through its menu action with the fixture's
 * openedDialog, setting its controls or calling its methods directly, then accepting or rejecting
 * it. After accept the test reads the block or character format of the text; a second opening
 * checks that the dialog starts from the paragraph's current values. Lengths pass between inches
 * in the dialogs and pixels in the format at 96 to the inch, so 0.5 inch becomes 48. Find and
 * Replace share one dialog, whose mode follows the action that opened it.
 */
#include "RichEditTest.h"
#include "kit/richedit/FindReplaceDialog.h"
#include "kit/richedit/ParagraphDialog.h"
#include "kit/richedit/TabsDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QTest>
#include <QTextBlock>

// The editor's dialogs: font, paragraph, tabs, find and replace; what they take from the text
// when they open and what they give it back.
class tst_RichEditDialogs : public RichEditTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fontFromDialog();
    void paragraphFromDialog();
    void paragraphDialogKeepsHangingIndent();
    void tabsFromDialog();
    void tabsDialogKeepsStoredStops();
    void findAndReplace();
};

void tst_RichEditDialogs::init()
{
    setUpEditor();
}

void tst_RichEditDialogs::cleanup()
{
    tearDownEditor();
}

void tst_RichEditDialogs::fontFromDialog()
{
    select(QStringLiteral("hands"));
    // The font applies to the selection, so "hands" is checked for the new size and italics and
    // "Wash" is checked to stay upright.
    auto *dialog = openedDialog<QFontDialog>(MA::Font);
    QVERIFY(dialog);
    QFont font = dialog->currentFont();
    font.setPointSize(23);
    font.setItalic(true);
    dialog->setCurrentFont(font);
    dialog->accept();
    QTextCursor c = m_edit->document()->find(QStringLiteral("hands"));
    QCOMPARE(c.charFormat().fontPointSize(), 23.0);
    QVERIFY(c.charFormat().fontItalic());
    c = m_edit->document()->find(QStringLiteral("Wash"));
    QVERIFY(!c.charFormat().fontItalic());
}

void tst_RichEditDialogs::paragraphFromDialog()
{
    select(QStringLiteral("sink"));
    auto *dialog = openedDialog<kit::ParagraphDialog>(MA::Paragraph);
    QVERIFY(dialog);
    // Index 1 of the alignment box is centred, as the check on the format bears out.
    dialog->findChild<QComboBox *>(QStringLiteral("alignment"))->setCurrentIndex(1);
    // Indents in inches, spacing in points; the format counts 96 pixels to the inch.
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("leftIndent"))->setValue(0.5);
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("firstLineIndent"))->setValue(-0.25);
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("spaceAfter"))->setValue(6);
    dialog->accept();
    const QTextBlockFormat f = m_edit->document()->lastBlock().blockFormat();
    QCOMPARE(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // 0.5 inch × 96 = 48 pixels and -0.25 inch gives -24; 6 points at 72 to the inch are 6 × 96 /
    // 72 = 8 pixels.
    QCOMPARE(f.leftMargin(), 48.0);
    QCOMPARE(f.textIndent(), -24.0);
    QCOMPARE(f.bottomMargin(), 8.0);
    // Opened again, the dialog shows the paragraph's values.
    auto *again = openedDialog<kit::ParagraphDialog>(MA::Paragraph);
    QVERIFY(again);
    QCOMPARE(again->findChild<QDoubleSpinBox *>(QStringLiteral("leftIndent"))->value(), 0.5);
    QCOMPARE(again->findChild<QComboBox *>(QStringLiteral("alignment"))->currentIndex(), 1);
    again->reject();
    // Rejecting changes nothing, and the first paragraph never had the indent, because the
    // selection was in the second.
    QCOMPARE(m_edit->document()->firstBlock().blockFormat().leftMargin(), 0.0);
}

// A hanging first line (a negative first-line indent) shows as such when the dialog opens again,
// and OK keeps it.
void tst_RichEditDialogs::paragraphDialogKeepsHangingIndent()
{
    select(QStringLiteral("sink"));
    QTextBlockFormat hanging;
    // 48 pixels is half an inch, so the first line starts at zero and the dialog is expected to
    // show -0.5.
    hanging.setLeftMargin(48);
    hanging.setTextIndent(-48);
    m_edit->textCursor().mergeBlockFormat(hanging);
    auto *dialog = openedDialog<kit::ParagraphDialog>(MA::Paragraph);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("firstLineIndent"))->value(),
             -0.5);
    dialog->accept();
    QCOMPARE(m_edit->document()->lastBlock().blockFormat().textIndent(), -48.0);
    QCOMPARE(m_edit->document()->lastBlock().blockFormat().leftMargin(), 48.0);
}

void tst_RichEditDialogs::tabsFromDialog()
{
    auto *dialog = openedDialog<kit::TabsDialog>(MA::Tabs);
    QVERIFY(dialog);
    // Stops are given in inches: 1.5, 0.75 and 1 are set and 1 is cleared; the format lists the
    // rest in order of place, 0.75 inch as 72 and 1.5 inch as 144 pixels.
    dialog->setStop(1.5);
    dialog->setStop(0.75);
    dialog->setStop(1);
    dialog->clearStop(1);
    dialog->accept();
    const auto tabs = m_edit->textCursor().blockFormat().tabPositions();
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs.at(0).position, 72.0);
    QCOMPARE(tabs.at(1).position, 144.0);
}

void tst_RichEditDialogs::tabsDialogKeepsStoredStops()
{
    // A stored text's right and decimal stops, off the dialog's hundredths of an inch.
    QTextBlockFormat stored;
    const QTextOption::Tab right(300.5, QTextOption::RightTab);
    const QTextOption::Tab decimal(400, QTextOption::DelimiterTab, u'.');
    stored.setTabPositions({right, decimal});
    m_edit->textCursor().mergeBlockFormat(stored);
    auto *dialog = openedDialog<kit::TabsDialog>(MA::Tabs);
    QVERIFY(dialog);
    // Adding a left stop at one inch, 96 pixels, keeps both stored stops with their kinds and puts
    // the new stop first.
    dialog->setStop(1);
    dialog->accept();
    QCOMPARE(m_edit->textCursor().blockFormat().tabPositions(),
             QList<QTextOption::Tab>({QTextOption::Tab(96, QTextOption::LeftTab), right,
                                      decimal}));
    auto *again = openedDialog<kit::TabsDialog>(MA::Tabs);
    QVERIFY(again);
    // The right stop is cleared by giving its place in inches, 300.5 / 96; the decimal stop and
    // the new left stop stay.
    again->clearStop(300.5 / 96);
    again->accept();
    QCOMPARE(m_edit->textCursor().blockFormat().tabPositions(),
             QList<QTextOption::Tab>({QTextOption::Tab(96, QTextOption::LeftTab), decimal}));
}

void tst_RichEditDialogs::findAndReplace()
{
    // "Hands" with a capital and "Handsome" are there to test case and whole words.
    m_edit->setPlainText(QStringLiteral("Wash hands. Dry Hands. Handsome."));
    auto *find = openedDialog<kit::FindReplaceDialog>(MA::Find);
    QVERIFY(find);
    QVERIFY(!find->isReplaceMode());
    find->setFindText(QStringLiteral("hands"));
    find->setWholeWords(true);
    // Case is ignored and whole words only: "hands" at 5, "Hands" at 16, then back to 5, with
    // "Handsome" skipped.
    QVERIFY(find->findNext());
    QCOMPARE(m_edit->textCursor().selectionStart(), 5);
    QVERIFY(find->findNext());
    QCOMPARE(m_edit->textCursor().selectionStart(), 16);
    QVERIFY(find->findNext()); // wraps round
    QCOMPARE(m_edit->textCursor().selectionStart(), 5);
    auto *replace = openedDialog<kit::FindReplaceDialog>(MA::Replace);
    // Replace comes back as the same dialog that Find opened, now in replace mode.
    QCOMPARE(replace, find);
    QVERIFY(replace->isReplaceMode());
    replace->setReplaceText(QStringLiteral("feet"));
    // replaceAll returns how many it replaced: both spellings of hands become "feet" and
    // "Handsome" stays.
    QCOMPARE(replace->replaceAll(), 2);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash feet. Dry feet. Handsome."));
    // A single undo takes back the whole replacement.
    m_edit->undo();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash hands. Dry Hands. Handsome."));
}

QTEST_MAIN(tst_RichEditDialogs)
#include "tst_richeditdialogs.moc"
