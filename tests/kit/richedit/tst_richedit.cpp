#include "OpenedDialog.h"
#include "kit/richedit/FindReplaceDialog.h"
#include "kit/richedit/PageSetupDialog.h"
#include "kit/richedit/ParagraphDialog.h"
#include "kit/richedit/RichEdit.h"
#include "kit/richedit/RichEditWindow.h"
#include "kit/richedit/RulerBar.h"
#include "kit/richedit/TabsDialog.h"
#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedMessages.h"
#include "kit/services/ScriptedModalScreens.h"
#include "kit/spell/LiveSpelling.h"
#include "kit/spell/SpellChecker.h"
#include "kit/spell/SpellDialog.h"

#include <SpellSteps.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include <optional>

using kit::RichEdit;
using kit::RichEditWindow;
using MA = kit::RichEdit::MenuAction;

Q_DECLARE_METATYPE(kit::RichEdit::MenuAction)

class tst_RichEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOffersEveryCommand();
    void loadedTextShowsFromItsBeginning();
    void menuEnabling_data();
    void menuEnabling();
    void cutCopyPaste();
    void bulletToggles();
    void formatKeysLeaveAReadOnlyTextAlone();
    void tabInTheEditorAndItsWindow();
    void fontFromDialog();
    void paragraphFromDialog();
    void paragraphDialogKeepsHangingIndent();
    void tabsFromDialog();
    void tabsDialogKeepsStoredStops();
    void findAndReplace();
    void spellCheckFromMenu();
    void liveSpellingMenuOverUnderlinedWord();
    void ignoreCarriedIntoEditorWindowAndBack();
    void editorWindowLayout();
    void formatBarFollowsAndFormats();
    void formatBarShowsTheTextFromTheStart();
    void formatBarFitsTheWindow();
    void rulerMarkersChangeParagraph();
    void rulerMarkersOfAListItem();
    void editorWindowClose_data();
    void editorWindowClose();
    void editorWindowKeepsOwnerUndo();
    void editorWindowOfReadOnlyEditor();
    void editorWindowPrints();
    void editorWindowKeepsItsPage();
    void editorWindowTakesScreenButton();

private:
    void select(const QString &word);
    template<typename T>
    T *openedDialog(MA action);

    std::optional<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<kit::SpellChecker> m_checker;
    std::unique_ptr<RichEdit> m_edit;
};

void tst_RichEdit::init()
{
    m_messages.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    m_checker = std::make_unique<kit::SpellChecker>(m_dir->path(),
                                                    kit::SpellChecker::defaultDictionaryBase());
    m_edit = std::make_unique<RichEdit>();
    m_edit->setHtml(QStringLiteral("<p>Wash your hands.</p><p>Rinse the sink.</p>"));
    m_edit->document()->setModified(false);
    m_edit->resize(400, 200);
}

void tst_RichEdit::cleanup()
{
    m_edit.reset();
    m_checker.reset();
    m_dir.reset();
    m_messages.reset();
}

void tst_RichEdit::select(const QString &word)
{
    QTextCursor c = m_edit->document()->find(word);
    QVERIFY(!c.isNull());
    m_edit->setTextCursor(c);
}

template<typename T>
T *tst_RichEdit::openedDialog(MA action)
{
    return ::openedDialog<T>(m_edit.get(), action);
}

void tst_RichEdit::menuOffersEveryCommand()
{
    std::unique_ptr<QMenu> menu(m_edit->createContextMenu(QPoint(5, 5)));
    QStringList captions;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            captions << a->text();
    }
    QCOMPARE(captions, (QStringList{"Edit Window...", "Cut", "Copy", "Paste", "Font...",
                                    "Bullet", "Paragraph...", "Tabs...", "Find...", "Replace...",
                                    "Spell Check..."}));
}

void tst_RichEdit::menuEnabling_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<bool>("checker");
    QTest::addColumn<QStringList>("enabled");
    const QStringList always{"EditorWindow", "Find"};
    const QStringList formatting{"Font", "Bullet", "Paragraph", "Tabs", "Replace"};
    QTest::newRow("writable, no selection")
        << false << false << false << (always + formatting + QStringList{"Paste"});
    QTest::newRow("writable, selection, checker")
        << false << true << true
        << (always + formatting + QStringList{"Cut", "Copy", "Paste", "SpellCheck"});
    QTest::newRow("read-only, selection")
        << true << true << true << (always + QStringList{"Copy"});
}

void tst_RichEdit::menuEnabling()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, selection);
    QFETCH(bool, checker);
    QFETCH(QStringList, enabled);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    m_edit->setReadOnly(readOnly);
    if (selection)
        select(QStringLiteral("hands"));
    if (checker)
        m_edit->setSpellChecker(m_checker.get());
    std::unique_ptr<QMenu> menu(m_edit->createContextMenu(QPoint(300, 150)));
    QStringList actual;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->isEnabled())
            actual << a->objectName();
    }
    std::sort(actual.begin(), actual.end());
    std::sort(enabled.begin(), enabled.end());
    QCOMPARE(actual, enabled);
}

void tst_RichEdit::cutCopyPaste()
{
    select(QStringLiteral("hands"));
    m_edit->menuAction(MA::Copy)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hands"));
    select(QStringLiteral("sink"));
    m_edit->menuAction(MA::Cut)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("sink"));
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash your hands.\nRinse the ."));
    m_edit->menuAction(MA::Paste)->trigger();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash your hands.\nRinse the sink."));
}

void tst_RichEdit::bulletToggles()
{
    select(QStringLiteral("hands"));
    m_edit->menuAction(MA::Bullet)->trigger();
    QVERIFY(m_edit->textCursor().currentList());
    QCOMPARE(m_edit->textCursor().currentList()->format().style(), QTextListFormat::ListDisc);
    // The other paragraph is not touched.
    QVERIFY(!m_edit->document()->lastBlock().textList());
    m_edit->menuAction(MA::Bullet)->trigger();
    QVERIFY(!m_edit->textCursor().currentList());
}

// Ctrl+B on a text the user may not change changes nothing.
void tst_RichEdit::formatKeysLeaveAReadOnlyTextAlone()
{
    m_edit->setReadOnly(true);
    m_edit->selectAll();
    QTest::keyClick(m_edit.get(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(m_edit.get(), Qt::Key_U, Qt::ControlModifier);
    QVERIFY(!m_edit->document()->isModified());
    QTextCursor c(m_edit->document());
    c.setPosition(1);
    QVERIFY(c.charFormat().fontWeight() < QFont::DemiBold);
}

// Tab leaves the editor and Ctrl+Tab types a tab; the editor window, which is for writing,
// takes Tab as a character.
void tst_RichEdit::tabInTheEditorAndItsWindow()
{
    const QString text = m_edit->toPlainText();
    m_edit->moveCursor(QTextCursor::End);
    QTest::keyClick(m_edit.get(), Qt::Key_Tab);
    QCOMPARE(m_edit->toPlainText(), text);
    QTest::keyClick(m_edit.get(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(m_edit->toPlainText(), text + u'\t');
    RichEditWindow *window = m_edit->openEditorWindow();
    window->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(window->editor(), Qt::Key_Tab);
    QCOMPARE(window->editor()->toPlainText(), text + QStringLiteral("\t\t"));
    window->reject();
}

void tst_RichEdit::fontFromDialog()
{
    select(QStringLiteral("hands"));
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

void tst_RichEdit::paragraphFromDialog()
{
    select(QStringLiteral("sink"));
    auto *dialog = openedDialog<kit::ParagraphDialog>(MA::Paragraph);
    QVERIFY(dialog);
    dialog->findChild<QComboBox *>(QStringLiteral("alignment"))->setCurrentIndex(1);
    // Indents in inches, spacing in points; the format counts 96 pixels to the inch.
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("leftIndent"))->setValue(0.5);
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("firstLineIndent"))->setValue(-0.25);
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("spaceAfter"))->setValue(6);
    dialog->accept();
    const QTextBlockFormat f = m_edit->document()->lastBlock().blockFormat();
    QCOMPARE(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(f.leftMargin(), 48.0);
    QCOMPARE(f.textIndent(), -24.0);
    QCOMPARE(f.bottomMargin(), 8.0);
    // Opened again, the dialog shows the paragraph's values.
    auto *again = openedDialog<kit::ParagraphDialog>(MA::Paragraph);
    QVERIFY(again);
    QCOMPARE(again->findChild<QDoubleSpinBox *>(QStringLiteral("leftIndent"))->value(), 0.5);
    QCOMPARE(again->findChild<QComboBox *>(QStringLiteral("alignment"))->currentIndex(), 1);
    again->reject();
    QCOMPARE(m_edit->document()->firstBlock().blockFormat().leftMargin(), 0.0);
}

// A hanging first line (a negative first-line indent) shows as such when the dialog opens again,
// and OK keeps it.
void tst_RichEdit::paragraphDialogKeepsHangingIndent()
{
    select(QStringLiteral("sink"));
    QTextBlockFormat hanging;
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

void tst_RichEdit::tabsFromDialog()
{
    auto *dialog = openedDialog<kit::TabsDialog>(MA::Tabs);
    QVERIFY(dialog);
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

void tst_RichEdit::tabsDialogKeepsStoredStops()
{
    // A stored text's right and decimal stops, off the dialog's hundredths of an inch.
    QTextBlockFormat stored;
    const QTextOption::Tab right(300.5, QTextOption::RightTab);
    const QTextOption::Tab decimal(400, QTextOption::DelimiterTab, u'.');
    stored.setTabPositions({right, decimal});
    m_edit->textCursor().mergeBlockFormat(stored);
    auto *dialog = openedDialog<kit::TabsDialog>(MA::Tabs);
    QVERIFY(dialog);
    dialog->setStop(1);
    dialog->accept();
    QCOMPARE(m_edit->textCursor().blockFormat().tabPositions(),
             QList<QTextOption::Tab>({QTextOption::Tab(96, QTextOption::LeftTab), right,
                                      decimal}));
    auto *again = openedDialog<kit::TabsDialog>(MA::Tabs);
    QVERIFY(again);
    again->clearStop(300.5 / 96);
    again->accept();
    QCOMPARE(m_edit->textCursor().blockFormat().tabPositions(),
             QList<QTextOption::Tab>({QTextOption::Tab(96, QTextOption::LeftTab), decimal}));
}

void tst_RichEdit::findAndReplace()
{
    m_edit->setPlainText(QStringLiteral("Wash hands. Dry Hands. Handsome."));
    auto *find = openedDialog<kit::FindReplaceDialog>(MA::Find);
    QVERIFY(find);
    QVERIFY(!find->isReplaceMode());
    find->setFindText(QStringLiteral("hands"));
    find->setWholeWords(true);
    QVERIFY(find->findNext());
    QCOMPARE(m_edit->textCursor().selectionStart(), 5);
    QVERIFY(find->findNext());
    QCOMPARE(m_edit->textCursor().selectionStart(), 16);
    QVERIFY(find->findNext()); // wraps round
    QCOMPARE(m_edit->textCursor().selectionStart(), 5);
    auto *replace = openedDialog<kit::FindReplaceDialog>(MA::Replace);
    QCOMPARE(replace, find);
    QVERIFY(replace->isReplaceMode());
    replace->setReplaceText(QStringLiteral("feet"));
    QCOMPARE(replace->replaceAll(), 2);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash feet. Dry feet. Handsome."));
    m_edit->undo();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash hands. Dry Hands. Handsome."));
}

void tst_RichEdit::spellCheckFromMenu()
{
    m_edit->setPlainText(QStringLiteral("Wash teh hands."));
    m_edit->setSpellChecker(m_checker.get());
    m_checker->learn(QStringLiteral("teh"), QStringLiteral("the"));
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    screens->steps.push_back(velmora::test::pressInSpellDialog(&kit::SpellDialog::change));
    m_edit->menuAction(MA::SpellCheck)->trigger();
    QTRY_COMPARE(screens->shown.size(), 1);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash the hands."));
}

void tst_RichEdit::liveSpellingMenuOverUnderlinedWord()
{
    m_edit->setPlainText(QStringLiteral("Wash teh hands."));
    m_edit->setSpellChecker(m_checker.get());
    QVERIFY(m_edit->liveSpelling());
    m_edit->liveSpelling()->recheckNow();
    QCOMPARE(m_edit->extraSelections().size(), 1);
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
    QTextCursor c(m_edit->document());
    c.setPosition(6);
    std::unique_ptr<QMenu> live(m_edit->createContextMenu(m_edit->cursorRect(c).center()));
    QCOMPARE(live->objectName(), QStringLiteral("liveSpellingMenu"));
    c.setPosition(12);
    std::unique_ptr<QMenu> own(m_edit->createContextMenu(m_edit->cursorRect(c).center()));
    QCOMPARE(own->objectName(), QStringLiteral("richEditMenu"));
    m_edit->setLiveSpellingEnabled(false);
    QVERIFY(m_edit->extraSelections().isEmpty());
}

// What the user told live spelling to ignore stays ignored in the editor window, in the spell
// check run there, and after Save and Exit; what was ignored in the window comes back with it.
void tst_RichEdit::ignoreCarriedIntoEditorWindowAndBack()
{
    m_edit->setPlainText(QStringLiteral("Wash teh hands. Rinse the sope. Dry with a clth."));
    m_edit->setSpellChecker(m_checker.get());
    kit::LiveSpelling *live = m_edit->liveSpelling();
    live->recheckNow();
    const auto words = [](kit::LiveSpelling *l) {
        QStringList list;
        for (const kit::SpellIssue &issue : l->issues())
            list << issue.word;
        return list;
    };
    QCOMPARE(words(live), (QStringList{"teh", "sope", "clth"}));
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
    QTextCursor at(m_edit->document());
    at.setPosition(6);
    std::unique_ptr<QMenu> menu(m_edit->createContextMenu(m_edit->cursorRect(at).center()));
    QAction *ignore = menu->findChild<QAction *>(QStringLiteral("ignore"));
    QVERIFY(ignore);
    ignore->trigger();
    QCOMPARE(words(live), (QStringList{"sope", "clth"}));

    RichEditWindow *window = m_edit->openEditorWindow();
    kit::LiveSpelling *inner = window->editor()->liveSpelling();
    QVERIFY(inner);
    inner->recheckNow();
    QCOMPARE(words(inner), (QStringList{"sope", "clth"}));
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    QString first;
    screens->steps.push_back(velmora::test::noteFirstSpellIssue(&first));
    window->editor()->checkSpelling();
    QCOMPARE(first, QStringLiteral("sope"));

    inner->ignoreHere(QStringLiteral("sope"));
    QTextCursor end(window->editor()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" Done."));
    window->action(QStringLiteral("saveAndExit"))->trigger();
    live->recheckNow();
    QCOMPARE(words(live), QStringList{"clth"});
}

void tst_RichEdit::editorWindowLayout()
{
    RichEditWindow *window = nullptr;
    connect(m_edit.get(), &RichEdit::editorWindowOpened, this,
            [&window](RichEditWindow *w) { window = w; });
    m_edit->menuAction(MA::EditorWindow)->trigger();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Edit Rich Text"));
    QCOMPARE(window->windowModality(), Qt::WindowModal);
    QVERIFY(window->toolBar()->isVisibleTo(window));
    QVERIFY(window->formatBar()->isVisibleTo(window));
    QVERIFY(window->statusBar()->isVisibleTo(window));
    for (const char *name : {"saveAndExit", "print", "pageSetup", "exit", "undo", "redo",
                             "bold", "italic", "underline", "alignCenter"})
        QVERIFY2(window->action(QString::fromLatin1(name)), name);
    QCOMPARE(window->editor()->toPlainText(), m_edit->toPlainText());
    QVERIFY(!window->isDocumentModified());
    window->reject();
    m_edit->setEditorWindowCaption(QStringLiteral("SOP Help File"));
    m_edit->setEditorWindowSize(QSize(800, 400));
    RichEditWindow *second = m_edit->openEditorWindow();
    QCOMPARE(second->windowTitle(), QStringLiteral("SOP Help File"));
    QCOMPARE(second->size(), QSize(800, 400));
    second->reject();
}

void tst_RichEdit::formatBarFollowsAndFormats()
{
    m_edit->setHtml(QStringLiteral("<p>Wash <b>your</b> <span style=\"font-size:18pt\">hands</span>"
                                   "</p>"));
    RichEditWindow *window = m_edit->openEditorWindow();
    RichEdit *inner = window->editor();
    const auto moveTo = [inner](int position) {
        QTextCursor c(inner->document());
        c.setPosition(position);
        inner->setTextCursor(c);
    };
    auto *size = window->findChild<QComboBox *>(QStringLiteral("fontSize"));
    moveTo(7);
    QVERIFY(window->action(QStringLiteral("bold"))->isChecked());
    moveTo(12);
    QVERIFY(!window->action(QStringLiteral("bold"))->isChecked());
    QCOMPARE(size->currentText(), QStringLiteral("18"));
    // Italic on a selection, then centred.
    QTextCursor c(inner->document());
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    inner->setTextCursor(c);
    window->action(QStringLiteral("italic"))->trigger();
    window->action(QStringLiteral("alignCenter"))->trigger();
    window->action(QStringLiteral("saveAndExit"))->trigger();
    QTextCursor wash(m_edit->document());
    wash.setPosition(2);
    QVERIFY(wash.charFormat().fontItalic());
    QCOMPARE(m_edit->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

// The format bar shows the format where the caret stands as soon as the window opens, not the
// default font until the first click.
void tst_RichEdit::formatBarShowsTheTextFromTheStart()
{
    const QString family = QFontDatabase::families().contains(QStringLiteral("DejaVu Serif"))
                               ? QStringLiteral("DejaVu Serif")
                               : QFontDatabase::families().value(0);
    m_edit->setRtf(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 %1;}}\\f0\\fs28\\b Wash"
                                  " your hands.\\par}")
                       .arg(family)
                       .toLatin1());
    m_edit->show();
    RichEditWindow *window = m_edit->openEditorWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *name = window->findChild<QFontComboBox *>(QStringLiteral("fontName"));
    auto *size = window->findChild<QComboBox *>(QStringLiteral("fontSize"));
    QCOMPARE(name->currentFont().family(), family);
    QCOMPARE(size->currentText(), QStringLiteral("14"));
    QVERIFY(window->action(QStringLiteral("bold"))->isChecked());
    // What is typed there takes the text's format, too.
    QTest::keyClicks(window->editor(), QStringLiteral("A"));
    QTextCursor typed(window->editor()->document());
    typed.setPosition(1);
    QCOMPARE(typed.charFormat().font().family(), family);
    QCOMPARE(typed.charFormat().fontWeight(), int(QFont::Bold));
    window->reject();
    // And in the editor itself, right after its text was set.
    QTest::keyClicks(m_edit.get(), QStringLiteral("B"));
    typed = QTextCursor(m_edit->document());
    typed.setPosition(1);
    QCOMPARE(typed.charFormat().fontPointSize(), 14.0);
}

// At the size the window opens with, every button of the format bar is on the bar, none behind
// its overflow arrow.
void tst_RichEdit::formatBarFitsTheWindow()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QToolBar *bar = window->formatBar();
    for (const char *name : {"alignLeft", "alignCenter", "alignRight", "alignJustify"}) {
        QWidget *button = bar->widgetForAction(window->action(QString::fromLatin1(name)));
        QVERIFY2(button && button->isVisible(), name);
    }
    QWidget *bullet = bar->widgetForAction(window->editor()->menuAction(MA::Bullet));
    QVERIFY(bullet && bullet->isVisible());
    QVERIFY(bullet->geometry().right() <= bar->width());
    window->reject();
    // Also at the size a screen asks for ("SOP Help File", 800 x 400).
    m_edit->setEditorWindowSize(QSize(800, 400));
    window = m_edit->openEditorWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    bullet = window->formatBar()->widgetForAction(window->editor()->menuAction(MA::Bullet));
    QVERIFY(bullet && bullet->isVisible());
    QCOMPARE(window->height(), 400);
    window->reject();
}

void tst_RichEdit::rulerMarkersChangeParagraph()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    window->resize(700, 400);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    kit::RulerBar *ruler = window->ruler();
    QVERIFY(ruler->isVisible());
    RichEdit *inner = window->editor();
    const auto format = [inner] { return inner->textCursor().blockFormat(); };
    const int bottom = ruler->height() - 3;
    // Left indent (lower marker) to one inch: the first line stays at the margin.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(0), bottom));
    QTest::mouseMove(ruler, QPoint(ruler->xFor(96), bottom));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(96), bottom));
    QCOMPARE(format().leftMargin(), 96.0);
    QCOMPARE(format().leftMargin() + format().textIndent(), 0.0);
    // First-line marker (upper) to half an inch.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(0), 3));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(48), 3));
    QCOMPARE(format().textIndent(), -48.0);
    // The first line hangs: a tab stops at the left indent, as in a stored text.
    const QTextOption::Tab hanging(48, QTextOption::LeftTab);
    QCOMPARE(format().tabPositions(), QList<QTextOption::Tab>({hanging}));
    // A click sets a tab stop at two inches, which Qt counts from where the first line starts;
    // dragged off the ruler it is cleared again.
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(192), bottom));
    QCOMPARE(format().tabPositions().size(), 2);
    QCOMPARE(format().tabPositions().last().position, 192.0 - 48.0);
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(192), bottom));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(192), bottom + 40));
    QCOMPARE(format().tabPositions(), QList<QTextOption::Tab>({hanging}));
    window->action(QStringLiteral("showRuler"))->trigger();
    QVERIFY(!ruler->isVisible());
    window->reject();
}

void tst_RichEdit::rulerMarkersOfAListItem()
{
    // A list item's text stands its list's indent (40 pixels) further in than its margin says;
    // the markers stand where the text does.
    m_edit->setRtf("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23}\\listid1}}"
                   "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                   "\\pard\\ls1\\li720\\fi-360\\tx2160 item\\tab price\\par}");
    RichEditWindow *window = m_edit->openEditorWindow();
    window->resize(700, 400);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    kit::RulerBar *ruler = window->ruler();
    RichEdit *inner = window->editor();
    QVERIFY(inner->textCursor().block().textList());
    const auto format = [inner] { return inner->textCursor().blockFormat(); };
    const int bottom = ruler->height() - 3;
    // The stop at an inch and a half: dragged to two inches.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(144), bottom));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(192), bottom));
    QCOMPARE(format().tabPositions().size(), 1);
    QCOMPARE(format().tabPositions().first().position, 192.0 - 48.0);
    // The left indent at half an inch: to an inch.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(48), bottom));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(96), bottom));
    QCOMPARE(format().leftMargin() + 40, 96.0);
    window->reject();
}

void tst_RichEdit::editorWindowClose_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("expected");
    const QString original = QStringLiteral("Wash your hands.\nRinse the sink.");
    const QString changed = QStringLiteral("Always wash your hands.\nRinse the sink.");
    QTest::newRow("save after change") << true << "saveAndExit" << changed;
    QTest::newRow("exit after change") << true << "exit" << original;
    QTest::newRow("escape after change") << true << "escape" << original;
    QTest::newRow("save without change") << false << "saveAndExit" << original;
}

void tst_RichEdit::editorWindowClose()
{
    QFETCH(bool, change);
    QFETCH(QString, close);
    QFETCH(QString, expected);
    m_edit->show();
    RichEditWindow *window = m_edit->openEditorWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (change) {
        QTextCursor c(window->editor()->document());
        c.insertText(QStringLiteral("Always w"));
        c.deleteChar();
        QVERIFY(window->isDocumentModified());
        auto *indicator = window->findChild<QLabel *>(QStringLiteral("modifiedIndicator"));
        QVERIFY(indicator);
        QCOMPARE(indicator->text(), QStringLiteral("Modified"));
    }
    QSignalSpy finished(window, &QDialog::finished);
    if (close == QLatin1String("escape"))
        QTest::keyClick(window->editor(), Qt::Key_Escape);
    else
        window->action(close)->trigger();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_edit->toPlainText(), expected);
    QCOMPARE(m_edit->document()->isModified(), change && close == QLatin1String("saveAndExit"));
}

void tst_RichEdit::editorWindowKeepsOwnerUndo()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    QTextCursor c(window->editor()->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" Dry them."));
    window->action(QStringLiteral("saveAndExit"))->trigger();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash your hands.\nRinse the sink. Dry them."));
    m_edit->undo();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash your hands.\nRinse the sink."));
}

void tst_RichEdit::editorWindowOfReadOnlyEditor()
{
    m_edit->setReadOnly(true);
    m_edit->setSpellChecker(m_checker.get());
    RichEditWindow *window = m_edit->openEditorWindow();
    QVERIFY(window->editor()->isReadOnly());
    QCOMPARE(window->editor()->spellChecker(), m_checker.get());
    window->reject();
}

void tst_RichEdit::editorWindowPrints()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_dir->filePath(QStringLiteral("out.pdf"));
    printer.setOutputFileName(file);
    window->print(&printer);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    window->reject();
}

// Landscape and 25 mm margins chosen in the page set-up stay chosen: the set-up opens on them
// again, prints and PDF files come out on that page, and the next window starts with it.
void tst_RichEdit::editorWindowKeepsItsPage()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    const auto openSetup = [window] {
        window->action(QStringLiteral("pageSetup"))->trigger();
        const auto dialogs = window->findChildren<kit::PageSetupDialog *>();
        for (kit::PageSetupDialog *dialog : dialogs) {
            if (dialog->isVisible())
                return dialog;
        }
        return static_cast<kit::PageSetupDialog *>(nullptr);
    };
    kit::PageSetupDialog *setup = openSetup();
    QVERIFY(setup);
    const double mm25 = setup->unit() == QPageLayout::Inch ? 25 / 25.4 : 25;
    setup->findChild<QRadioButton *>(QStringLiteral("landscape"))->setChecked(true);
    for (const char *name : {"marginLeft", "marginTop", "marginRight", "marginBottom"})
        setup->findChild<QDoubleSpinBox *>(QString::fromLatin1(name))->setValue(mm25);
    setup->accept();

    setup = openSetup();
    QVERIFY(setup);
    QVERIFY(setup->findChild<QRadioButton *>(QStringLiteral("landscape"))->isChecked());
    QCOMPARE(setup->findChild<QDoubleSpinBox *>(QStringLiteral("marginTop"))->value(), mm25);
    setup->reject();

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_dir->filePath(QStringLiteral("landscape.pdf"));
    printer.setOutputFileName(file);
    window->print(&printer);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(qAbs(printer.pageLayout().margins(QPageLayout::Millimeter).left() - 25) < 0.2);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"));
    const QRegularExpressionMatch page = box.match(QString::fromLatin1(pdf.readAll()));
    QVERIFY(page.hasMatch());
    QVERIFY2(page.captured(1).toDouble() > page.captured(2).toDouble(),
             qPrintable(page.captured(0)));
    window->reject();

    RichEditWindow *next = m_edit->openEditorWindow();
    QCOMPARE(next->pageLayout().orientation(), QPageLayout::Landscape);
    next->reject();
}

void tst_RichEdit::editorWindowTakesScreenButton()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("screenButton"));
    QAction *placed = window->addToolBarWidget(button);
    const QList<QAction *> actions = window->toolBar()->actions();
    const qsizetype redo = actions.indexOf(window->action(QStringLiteral("redo")));
    QCOMPARE(actions.indexOf(placed), redo + 1);
    window->reject();
}

// A long text loaded into a shown editor is read from its first line, however it was scrolled.
void tst_RichEdit::loadedTextShowsFromItsBeginning()
{
    RichEdit edit;
    edit.resize(300, 120);
    edit.show();
    QByteArray rtf("{\\rtf1\\ansi ");
    for (int i = 0; i < 200; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    rtf += '}';
    edit.moveCursor(QTextCursor::End);
    QVERIFY(edit.setRtf(rtf));
    QCOMPARE(edit.textCursor().position(), 0);
    QApplication::processEvents();
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    // Loaded again while scrolled to its end: back at the top.
    edit.moveCursor(QTextCursor::End);
    edit.ensureCursorVisible();
    QVERIFY(edit.verticalScrollBar()->value() > 0);
    QVERIFY(edit.setRtf(rtf));
    QApplication::processEvents();
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
}

QTEST_MAIN(tst_RichEdit)
#include "tst_richedit.moc"
