/*
 * Tests the window a RichEdit opens for editing its text: its bars and ruler, how each way of
 * closing it treats the owner's text, undo, printing and page set-up. Every test works on the
 * editor m_edit that the shared base prepares in init and releases in cleanup. A test opens the
 * window from the menu action or with openEditorWindow, drives it through its named actions, its
 * ruler or simulated keys and mouse, then closes it with reject or saveAndExit. It then checks the
 * window or the owner's document. Only saveAndExit writes the window's text back to the owner.
 */
#include "RichEditTest.h"
#include "kit/richedit/PageSetupDialog.h"
#include "kit/richedit/RichEditWindow.h"
#include "kit/richedit/RulerBar.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

using kit::RichEdit;
using kit::RichEditWindow;

// The editor window: its bars and ruler, how it closes, its undo, printing and page set-up.
class tst_RichEditWindow : public RichEditTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
};

// Runs before every test function, so each starts from the editor that the shared base sets up
// rather than from the previous test's state.
void tst_RichEditWindow::init()
{
    setUpEditor();
}

void tst_RichEditWindow::cleanup()
{
    tearDownEditor();
}

void tst_RichEditWindow::editorWindowLayout()
{
    // The window is caught from the editorWindowOpened signal, since the menu route returns
    // nothing; the lambda writes to this local by reference.
    RichEditWindow *window = nullptr;
    connect(m_edit.get(), &RichEdit::editorWindowOpened, this,
            [&window](RichEditWindow *w) { window = w; });
    // The signal must fire during trigger(), or the check below finds the pointer still null.
    m_edit->menuAction(MA::EditorWindow)->trigger();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Edit Rich Text"));
    // Window-modal blocks input only to its parent window chain, not to the whole application.
    QCOMPARE(window->windowModality(), Qt::WindowModal);
    QVERIFY(window->toolBar()->isVisibleTo(window));
    QVERIFY(window->formatBar()->isVisibleTo(window));
    QVERIFY(window->statusBar()->isVisibleTo(window));
    // Actions are found by object name; QVERIFY2 reports which name was missing.
    for (const char *name : {"saveAndExit", "print", "pageSetup", "exit", "undo", "redo",
                             "bold", "italic", "underline", "alignCenter"})
        QVERIFY2(window->action(QString::fromLatin1(name)), name);
    // The window starts from a copy of the owner's text and is not yet marked modified.
    QCOMPARE(window->editor()->toPlainText(), m_edit->toPlainText());
    QVERIFY(!window->isDocumentModified());
    window->reject();
    // Caption and size set on the owner apply to windows opened after the change.
    m_edit->setEditorWindowCaption(QStringLiteral("SOP Help File"));
    m_edit->setEditorWindowSize(QSize(800, 400));
    RichEditWindow *second = m_edit->openEditorWindow();
    QCOMPARE(second->windowTitle(), QStringLiteral("SOP Help File"));
    QCOMPARE(second->size(), QSize(800, 400));
    second->reject();
}

void tst_RichEditWindow::formatBarFollowsAndFormats()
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
    // Position 7 stands after the 'o' of "your". A cursor shows the format of the character before
    // it, so bold reads as checked.
    moveTo(7);
    QVERIFY(window->action(QStringLiteral("bold"))->isChecked());
    // Position 12 follows the 'a' of "hands", which is inside the 18 pt span and outside the bold.
    moveTo(12);
    QVERIFY(!window->action(QStringLiteral("bold"))->isChecked());
    QCOMPARE(size->currentText(), QStringLiteral("18"));
    // Italic on a selection, then centred.
    QTextCursor c(inner->document());
    c.setPosition(0);
    // Positions 0 to 4 select "Wash".
    c.setPosition(4, QTextCursor::KeepAnchor);
    inner->setTextCursor(c);
    window->action(QStringLiteral("italic"))->trigger();
    window->action(QStringLiteral("alignCenter"))->trigger();
    // Only saving copies the edits back, so the checks below read the owner's document.
    window->action(QStringLiteral("saveAndExit"))->trigger();
    QTextCursor wash(m_edit->document());
    // At position 2 the cursor takes the format of 'a' at index 1, inside the italicised "Wash".
    wash.setPosition(2);
    QVERIFY(wash.charFormat().fontItalic());
    // Masked because alignment may also carry vertical flags.
    QCOMPARE(m_edit->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

// The format bar shows the format where the caret stands as soon as the window opens, not the
// default font until the first click.
void tst_RichEditWindow::formatBarShowsTheTextFromTheStart()
{
    // DejaVu Serif is used when installed, otherwise the first installed family, so the test runs
    // on any machine.
    const QString family = QFontDatabase::families().contains(QStringLiteral("DejaVu Serif"))
                               ? QStringLiteral("DejaVu Serif")
                               : QFontDatabase::families().value(0);
    // RTF sizes are half-points: \fs28 is 14 pt, which the size box must show as "14".
    m_edit->setRtf(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 %1;}}\\f0\\fs28\\b Wash"
                                  " your hands.\\par}")
                       .arg(family)
                       .toLatin1());
    // Shown so that the window has a visible parent and is really exposed before its bars are
    // read.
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
    // Rejecting discards the typed "A", leaving the owner's text as it was set.
    window->reject();
    // And in the editor itself, right after its text was set.
    QTest::keyClicks(m_edit.get(), QStringLiteral("B"));
    typed = QTextCursor(m_edit->document());
    typed.setPosition(1);
    QCOMPARE(typed.charFormat().fontPointSize(), 14.0);
}

// At the size the window opens with, every button of the format bar is on the bar, none behind
// its overflow arrow.
void tst_RichEditWindow::formatBarFitsTheWindow()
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
    // The bullet button must end inside the bar's width, not be clipped at its edge.
    QVERIFY(bullet->geometry().right() <= bar->width());
    window->reject();
    // Also at the size a screen asks for ("SOP Help File", 800 x 400).
    m_edit->setEditorWindowSize(QSize(800, 400));
    window = m_edit->openEditorWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    bullet = window->formatBar()->widgetForAction(window->editor()->menuAction(MA::Bullet));
    QVERIFY(bullet && bullet->isVisible());
    // The requested 400 must not be enlarged to make room for the bar.
    QCOMPARE(window->height(), 400);
    window->reject();
}

void tst_RichEditWindow::rulerMarkersChangeParagraph()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    // 700 pixels leave room on the ruler for the two-inch (192 pixel) positions used below.
    window->resize(700, 400);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    kit::RulerBar *ruler = window->ruler();
    QVERIFY(ruler->isVisible());
    RichEdit *inner = window->editor();
    const auto format = [inner] { return inner->textCursor().blockFormat(); };
    // Three pixels above the ruler's bottom hit the lower markers (left indent, tab stops); y = 3
    // hits the upper first-line marker.
    const int bottom = ruler->height() - 3;
    // Left indent (lower marker) to one inch: the first line stays at the margin.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(0), bottom));
    QTest::mouseMove(ruler, QPoint(ruler->xFor(96), bottom));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(96), bottom));
    QCOMPARE(format().leftMargin(), 96.0);
    QCOMPARE(format().leftMargin() + format().textIndent(), 0.0);
    // First-line marker (upper) to half an inch.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(0), 3));
    // The first line now starts at 48, so textIndent = 48 - 96 = -48.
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
    // Released 40 pixels below the ruler, the stop is removed rather than moved.
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->xFor(192), bottom + 40));
    QCOMPARE(format().tabPositions(), QList<QTextOption::Tab>({hanging}));
    // The showRuler action toggles the ruler; here it hides it.
    window->action(QStringLiteral("showRuler"))->trigger();
    QVERIFY(!ruler->isVisible());
    window->reject();
}

void tst_RichEditWindow::rulerMarkersOfAListItem()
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
    // \li720 is 720 twips, half an inch or 48 pixels at 96 per inch; \tx2160 is an inch and a
    // half, 144 pixels, where the first press starts.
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
    // leftMargin leaves out the list's 40 pixels, so with the marker at 96 it holds 56.
    QCOMPARE(format().leftMargin() + 40, 96.0);
    window->reject();
}

void tst_RichEditWindow::editorWindowClose_data()
{
    // Each row gives whether the text is changed, which action closes the window ("escape" stands
    // for the key) and the owner's expected text.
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

void tst_RichEditWindow::editorWindowClose()
{
    QFETCH(bool, change);
    QFETCH(QString, close);
    QFETCH(QString, expected);
    m_edit->show();
    RichEditWindow *window = m_edit->openEditorWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (change) {
        QTextCursor c(window->editor()->document());
        // Inserting "Always w" at the start and deleting the next character, 'W', turns "Wash"
        // into "Always wash".
        c.insertText(QStringLiteral("Always w"));
        c.deleteChar();
        QVERIFY(window->isDocumentModified());
        // The status bar's indicator must read "Modified" once the text changes.
        auto *indicator = window->findChild<QLabel *>(QStringLiteral("modifiedIndicator"));
        QVERIFY(indicator);
        QCOMPARE(indicator->text(), QStringLiteral("Modified"));
    }
    // Counts finished so that every way of closing must end the dialog exactly once.
    QSignalSpy finished(window, &QDialog::finished);
    if (close == QLatin1String("escape"))
        QTest::keyClick(window->editor(), Qt::Key_Escape);
    else
        window->action(close)->trigger();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_edit->toPlainText(), expected);
    // The owner is marked modified only when changed text was saved; saving unchanged text leaves
    // it clean.
    QCOMPARE(m_edit->document()->isModified(), change && close == QLatin1String("saveAndExit"));
}

void tst_RichEditWindow::editorWindowKeepsOwnerUndo()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    QTextCursor c(window->editor()->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" Dry them."));
    window->action(QStringLiteral("saveAndExit"))->trigger();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash your hands.\nRinse the sink. Dry them."));
    // The saved edit lands on the owner's undo stack, so one undo removes all of " Dry them.".
    m_edit->undo();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash your hands.\nRinse the sink."));
}

void tst_RichEditWindow::editorWindowOfReadOnlyEditor()
{
    // The window's editor takes the owner's read-only state and spell checker.
    m_edit->setReadOnly(true);
    m_edit->setSpellChecker(m_checker.get());
    RichEditWindow *window = m_edit->openEditorWindow();
    QVERIFY(window->editor()->isReadOnly());
    QCOMPARE(window->editor()->spellChecker(), m_checker.get());
    window->reject();
}

void tst_RichEditWindow::editorWindowPrints()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_dir->filePath(QStringLiteral("out.pdf"));
    printer.setOutputFileName(file);
    // Printing to a PDF file in the test directory; only the file's "%PDF-" header is checked.
    window->print(&printer);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    window->reject();
}

// Landscape and 25 mm margins chosen in the page set-up stay chosen: the set-up opens on them
// again, prints and PDF files come out on that page, and the next window starts with it.
void tst_RichEditWindow::editorWindowKeepsItsPage()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    // Triggering pageSetup shows a PageSetupDialog as a child of the window. Earlier ones may
    // linger hidden, so the visible one is taken, or null if none is.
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
    // The spin boxes use the dialog's unit; in inches, 25 mm is 25 / 25.4, about 0.984.
    const double mm25 = setup->unit() == QPageLayout::Inch ? 25 / 25.4 : 25;
    setup->findChild<QRadioButton *>(QStringLiteral("landscape"))->setChecked(true);
    for (const char *name : {"marginLeft", "marginTop", "marginRight", "marginBottom"})
        setup->findChild<QDoubleSpinBox *>(QString::fromLatin1(name))->setValue(mm25);
    // Accepting stores the landscape layout in the window; the second dialog must open on it.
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
    // print() applies the window's layout to the printer; 0.2 mm allows for unit rounding.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(qAbs(printer.pageLayout().margins(QPageLayout::Millimeter).left() - 25) < 0.2);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF's MediaBox gives the page's width and height, so a landscape page must be wider than
    // it is tall.
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"));
    const QRegularExpressionMatch page = box.match(QString::fromLatin1(pdf.readAll()));
    QVERIFY(page.hasMatch());
    QVERIFY2(page.captured(1).toDouble() > page.captured(2).toDouble(),
             qPrintable(page.captured(0)));
    window->reject();

    // A new window from the same owner starts landscape, so the layout outlives the window that
    // set it.
    RichEditWindow *next = m_edit->openEditorWindow();
    QCOMPARE(next->pageLayout().orientation(), QPageLayout::Landscape);
    next->reject();
}

void tst_RichEditWindow::editorWindowTakesScreenButton()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("screenButton"));
    // The button is created without a parent and handed to the window, which must place it right
    // after redo on the toolbar.
    QAction *placed = window->addToolBarWidget(button);
    const QList<QAction *> actions = window->toolBar()->actions();
    const qsizetype redo = actions.indexOf(window->action(QStringLiteral("redo")));
    QCOMPARE(actions.indexOf(placed), redo + 1);
    window->reject();
}

QTEST_MAIN(tst_RichEditWindow)
#include "tst_richeditwindow.moc"
