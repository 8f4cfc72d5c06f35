/*
 * Tests the services layer: how Screen handles modal buttons, handler errors, show and close
 * handlers, and keys; a scripted ModalScreens; converting file dialog filters and driving a real
 * save dialog; F1 help and the help viewer; and DesktopShell handing files to an opener program.
 * Before each test, init installs scripted Messages and Help services, and cleanup removes them.
 * The tests then read what those scripted objects recorded, the shown messages and the contexts
 * asked for, to see what Screen, HelpKeyFilter and DesktopShell reported. SampleScreen and
 * KeyRecorder are small helpers: one screen whose handlers throw on demand, and one filter that
 * records the keys a widget received.
 */
#include "kit/services/FileDialogs.h"
#include "kit/services/HelpKeyFilter.h"
#include "kit/services/HelpViewer.h"
#include "kit/services/ModalScreens.h"
#include "kit/services/ScopedService.h"
#include "kit/services/Screen.h"
#include "kit/services/ScriptedHelp.h"
#include "kit/services/ScriptedMessages.h"
#include "kit/services/ScriptedModalScreens.h"
#include "kit/services/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

using namespace kit;

// A screen with an OK button whose handler may throw and a close handler that may refuse.
class SampleScreen : public Screen
{
    Q_OBJECT

public:
    // The three flags choose which handler throws. setModalResult makes OK close the screen with
    // Accepted, and an error thrown by a handler reaches the Messages service, as the tests show.
    explicit SampleScreen(bool failClick = false, bool failClose = false, bool failShow = false)
        : throwInClick(failClick)
        , throwInClose(failClose)
        , throwInShow(failShow)
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        plain = new QPushButton(QStringLiteral("Plain"), this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(plain);
        setModalResult(ok, QDialog::Accepted);
        // The handler stores result() at the moment of the click, which lets a test prove the
        // modal result is set before the handler runs.
        onClicked(ok, [this] {
            resultSeenByHandler = result();
            ++clicks;
            if (throwInClick)
                throw std::runtime_error("click failed");
        });
        // Plain has no modal result, and its handler always throws, so only the error report can
        // be observed.
        onClicked(plain, [this] { throw std::runtime_error("plain failed"); });
        // 130 is the context the F1 tests expect the Help service to receive.
        setHelpContext(130);
    }

    bool throwInClick;
    bool throwInClose;
    bool throwInShow;
    QLineEdit *edit;
    QPushButton *ok;
    QPushButton *plain;
    // Stays -1 until the OK handler runs.
    int resultSeenByHandler = -1;
    int clicks = 0;
    int shows = 0;
    int closes = 0;

protected:
    // Counts each call before it may throw; the tests expect the screen to be visible and the
    // error reported even when this throws.
    void formShow() override
    {
        ++shows;
        if (throwInShow)
            throw std::runtime_error("show failed");
    }
    // When this throws, the close is refused and the screen stays open, as
    // errorInCloseHandlerKeepsScreenOpen checks.
    void formClose() override
    {
        ++closes;
        if (throwInClose)
            throw std::runtime_error("close failed");
    }
};

// The keys that reach a widget, after the application's event filters have had them.
class KeyRecorder : public QObject
{
public:
    // Parented to the widget, so it is destroyed with it. Because it filters the widget itself, it
    // sees a key press only after any application-wide filter has let it through.
    explicit KeyRecorder(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    QList<int> keys;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        // The key is passed on, so the widget still handles it.
        return QObject::eventFilter(watched, event);
    }
};

class tst_Services : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modalButtonSetsResultBeforeHandler();
    void modalButtonClosesEvenWhenHandlerThrows();
    void errorInCloseHandlerKeepsScreenOpen();
    void errorInShowHandlerStillShows();
    void plainButtonErrorIsReported();
    void escapeAndEnterPressNothing();
    void scriptedModalScreens();
    void scriptedScreenClosedByItsButton();
    void waitForDialogNotModal_data();
    void waitForDialogNotModal();

    void filterSyntax_data();
    void filterSyntax();
    void caseBlindPatternMatches();
    void saveDialogTakesTheFilterPicked_data();
    void saveDialogTakesTheFilterPicked();

    void f1OpensWindowContext();
    void f1WithoutContextPassesOn();
    void helpPages();

    void desktopShellHandsAFileToTheOpener();
    void desktopShellReportsAMissingFile();
    void desktopShellReportsWhatTheOpenerCannotOpen_data();
    void desktopShellReportsWhatTheOpenerCannotOpen();

private:
    // A stand-in for xdg-open: records its argument, then exits with the given status.
    QString writeOpener(const QTemporaryDir &dir, int exitCode);

    // Held in optionals so that init can create a fresh pair for each test and cleanup can drop
    // it.
    std::optional<ScopedService<Messages, ScriptedMessages>> m_messages;
    std::optional<ScopedService<Help, ScriptedHelp>> m_help;
    // Point to the scripted objects inside the optionals above; they are valid only between init
    // and cleanup.
    ScriptedMessages *messages = nullptr;
    ScriptedHelp *help = nullptr;
};

void tst_Services::init()
{
    // Qt Test calls init before every test function, so each test starts with empty recordings.
    messages = m_messages.emplace().get();
    help = m_help.emplace().get();
}

void tst_Services::cleanup()
{
    // The scopes are dropped in the reverse order to which they were made.
    m_help.reset();
    m_messages.reset();
}

void tst_Services::modalButtonSetsResultBeforeHandler()
{
    SampleScreen screen;
    screen.show();
    // One click sets the result, runs the handler, hides the screen and calls formClose once.
    screen.ok->click();
    QCOMPARE(screen.resultSeenByHandler, int(QDialog::Accepted));
    QVERIFY(!screen.isVisible());
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QCOMPARE(screen.closes, 1);
}

void tst_Services::modalButtonClosesEvenWhenHandlerThrows()
{
    // The click handler throws; the error is reported, yet the screen still closes with Accepted.
    SampleScreen screen(true);
    screen.show();
    screen.ok->click();
    QCOMPARE(messages->shown, QStringList{QStringLiteral("click failed")});
    QVERIFY(!screen.isVisible());
    QCOMPARE(screen.result(), int(QDialog::Accepted));
}

void tst_Services::errorInCloseHandlerKeepsScreenOpen()
{
    SampleScreen screen(false, true);
    screen.show();
    screen.ok->click();
    // formClose threw, so the screen stays open and its result stays 0.
    QCOMPARE(messages->shown, QStringList{QStringLiteral("close failed")});
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.result(), 0);
    screen.close(); // the close box: refused again
    QVERIFY(screen.isVisible());
    // Two closes: one from the OK button and one from the close box.
    QCOMPARE(screen.closes, 2);
    screen.throwInClose = false;
    screen.close();
    QVERIFY(!screen.isVisible());
    // Closing through the close box, with no modal button, gives Rejected.
    QCOMPARE(screen.result(), int(QDialog::Rejected));
}

void tst_Services::errorInShowHandlerStillShows()
{
    SampleScreen screen(false, false, true);
    screen.show();
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.shows, 1);
    QCOMPARE(messages->shown, QStringList{QStringLiteral("show failed")});
}

void tst_Services::plainButtonErrorIsReported()
{
    SampleScreen screen;
    screen.show();
    screen.plain->click();
    QCOMPARE(messages->shown, QStringList{QStringLiteral("plain failed")});
    QVERIFY(screen.isVisible());
}

void tst_Services::escapeAndEnterPressNothing()
{
    SampleScreen screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    screen.ok->setFocus();
    // Unlike a plain QDialog, where Escape rejects and Return presses the default button, neither
    // key does anything here until setEscapeRejects is turned on.
    QTest::keyClick(&screen, Qt::Key_Escape);
    QVERIFY(screen.isVisible());
    QTest::keyClick(&screen, Qt::Key_Return);
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.clicks, 0);
    screen.setEscapeRejects(true);
    QTest::keyClick(&screen, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
}

void tst_Services::scriptedModalScreens()
{
    ScopedService<ModalScreens, ScriptedModalScreens> screens;
    int showsSeen = -1;
    // The step runs with the dialog already shown, so shows being 1 proves formShow ran before the
    // step.
    screens->steps.push_back([&](QDialog &dialog) {
        showsSeen = static_cast<SampleScreen &>(dialog).shows;
        return int(QDialog::Accepted);
    });
    QCOMPARE(ModalScreens::showModal<SampleScreen>(), int(QDialog::Accepted));
    QCOMPARE(showsSeen, 1);
    // Without a step the screen closes at once, as a Cancel would.
    QCOMPARE(ModalScreens::showModal<SampleScreen>(), int(QDialog::Rejected));
    // shown records the class name of each screen, in order.
    QCOMPARE(screens->shown,
             (QStringList{QStringLiteral("SampleScreen"), QStringLiteral("SampleScreen")}));
}

void tst_Services::scriptedScreenClosedByItsButton()
{
    ScopedService<ModalScreens, ScriptedModalScreens> screens;
    screens->steps.push_back([](QDialog &dialog) {
        // The screen is built with failClick set, so the click both closes it with Accepted and
        // reports the handler's error; the button's result wins over the step's return value.
        static_cast<SampleScreen &>(dialog).ok->click();
        return int(QDialog::Rejected); // ignored: the button closed the screen
    });
    QCOMPARE(ModalScreens::showModal<SampleScreen>(true), int(QDialog::Accepted));
    QCOMPARE(messages->shown, QStringList{QStringLiteral("click failed")});
}

void tst_Services::waitForDialogNotModal_data()
{
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("real, finished") << false << false;
    QTest::newRow("real, destroyed") << false << true;
    QTest::newRow("scripted, left open") << true << false;
}

// The real wait returns when the dialog ends or goes away, the event loop running meanwhile;
// the scripted one plays the step without a loop and closes a dialog the step left open.
void tst_Services::waitForDialogNotModal()
{
    QFETCH(bool, scripted);
    QFETCH(bool, destroyed);
    // Left empty for the real rows, so those rows use the real ModalScreens.
    std::optional<ScopedService<ModalScreens, ScriptedModalScreens>> screens;
    if (scripted)
        screens.emplace();
    auto *dialog = new QDialog;
    QPointer<QDialog> guard(dialog);
    dialog->show();
    // The dialog is the timer's context, so a pending call is dropped if the dialog is already
    // gone.
    if (destroyed)
        QTimer::singleShot(0, dialog, [dialog] { delete dialog; });
    else if (!scripted)
        QTimer::singleShot(0, dialog, &QDialog::accept);
    // The real wait must return after the accept or the deletion. The scripted wait must instead
    // close the still-open dialog with Rejected.
    ModalScreens::instance().wait(*dialog, QStringLiteral("Spelling"));
    QCOMPARE(bool(guard), !destroyed);
    if (guard) {
        QVERIFY(!guard->isVisible());
        QCOMPARE(guard->result(), int(scripted ? QDialog::Rejected : QDialog::Accepted));
    }
    if (screens)
        QCOMPARE((*screens)->shown, QStringList{QStringLiteral("Spelling")});
    // Deletes the dialog if it still exists; after a deletion the guard is null and this delete
    // does nothing.
    delete guard.data();
}

void tst_Services::filterSyntax_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    // Each description|patterns pair becomes "description (patterns)", with "; " between patterns
    // turned into a space; pairs are joined with ";;".
    QTest::newRow("jpeg") << "JPG Files|*.JPG; *.JPEG" << "JPG Files (*.JPG *.JPEG)";
    QTest::newRow("two") << "PDF|*.pdf|All|*.*" << "PDF (*.pdf);;All (*.*)";
}

void tst_Services::filterSyntax()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(FileDialogs::toQtFilter(filter), qt);
}

void tst_Services::caseBlindPatternMatches()
{
    // Each letter becomes a bracket holding its lower- and upper-case forms; * and the dot stay as
    // they are.
    QCOMPARE(FileDialogs::caseBlindPattern(QStringLiteral("*.JPG")),
             QStringLiteral("*.[jJ][pP][gG]"));
    QTemporaryDir dir;
    for (const char *name : {"a.jpg", "b.JPG", "c.Jpeg", "d.png", "e.jpgx"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QStringList matched = QDir(dir.path()).entryList(
        {FileDialogs::caseBlindPattern(QStringLiteral("*.JPG")),
         FileDialogs::caseBlindPattern(QStringLiteral("*.JPEG"))},
        QDir::Files, QDir::Name);
    // d.png fails both patterns, and e.jpgx fails because a pattern must match the whole name;
    // c.Jpeg is matched by the JPEG pattern.
    QCOMPARE(matched, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPG"),
                                   QStringLiteral("c.Jpeg")}));
}

void tst_Services::saveDialogTakesTheFilterPicked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing"); // a file already in the folder, or empty
    QTest::addColumn<QString>("path");     // what the dialog hands back, in the folder
    QTest::addColumn<bool>("asked");       // whether it asked before replacing a file
    // A bare name takes the picked filter's extension, so the result is sop1.pdf even when
    // sop1.doc exists. The question is asked only when the resulting file is already there.
    QTest::newRow("bare name") << "sop1"
                               << ""
                               << "sop1.pdf" << false;
    QTest::newRow("bare name, the other format's file there") << "sop1"
                                                              << "sop1.doc"
                                                              << "sop1.pdf" << false;
    QTest::newRow("bare name, that file there") << "sop1"
                                                << "sop1.pdf"
                                                << "sop1.pdf" << true;
    QTest::newRow("name with an extension") << "sop1.doc"
                                            << ""
                                            << "sop1.doc" << false;
}

// The user picks "PDF Files" in the list under the preselected "DOC Files" and types a name:
// the dialog hands back the filter picked and the file that will be written, and asks before
// that file is replaced.
void tst_Services::saveDialogTakesTheFilterPicked()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QString, path);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!existing.isEmpty()) {
        QFile f(dir.filePath(existing));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    bool confirmed = false;
    QString preselected;
    QString picked;
    // saveFile blocks in its own event loop, so a timer polling every 20 ms drives whatever modal
    // widget is active.
    QTimer driver;
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // An overwrite question is answered Yes and noted, so the test can compare against asked.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            confirmed = true;
            box->button(QMessageBox::Yes)->click();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // The driven property makes the driver act only once on each dialog.
        if (!dialog || !dialog->isVisible() || dialog->property("driven").toBool())
            return;
        dialog->setProperty("driven", true);
        // These are object names of children in Qt's own file dialog. If any is missing, the
        // dialog is rejected, so the test fails instead of waiting forever.
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!types || !name || !buttons) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(dir.path());
        preselected = types->currentText();
        // Up moves the selection from the preselected DOC Files, the second entry, to PDF Files,
        // the first.
        QTest::keyClick(types, Qt::Key_Up);
        picked = types->currentText();
        QTest::keyClicks(name, typed);
        // Clicked from outside the driver, which must keep ticking for a question it asks.
        QTimer::singleShot(0, buttons->button(QDialogButtonBox::Save), &QAbstractButton::click);
    });
    driver.start();
    // Goes in as the preselected filter and comes back holding the filter the user picked.
    QString selected = QStringLiteral("DOC Files");
    QtFileDialogs dialogs;
    const QString chosen
        = dialogs.saveFile(nullptr, QStringLiteral("PDF Files|*.PDF|DOC Files|*.DOC"), &selected);
    driver.stop();
    QCOMPARE(preselected, QStringLiteral("DOC Files"));
    QCOMPARE(picked, QStringLiteral("PDF Files"));
    QCOMPARE(selected, QStringLiteral("PDF Files"));
    QCOMPARE(QFileInfo(chosen).fileName(), path);
    QCOMPARE(QFileInfo(chosen).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(confirmed, asked);
}

void tst_Services::f1OpensWindowContext()
{
    HelpKeyFilter filter;
    // Installed on the application, so it sees key presses before the KeyRecorder on the edit
    // does.
    qApp->installEventFilter(&filter);
    SampleScreen screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    screen.edit->setFocus();
    // Waiting for the window to become active makes sure the key clicks reach the focused edit.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    const auto *reached = new KeyRecorder(screen.edit);
    QTest::keyClick(screen.edit, Qt::Key_F1);
    // The screen's own context, 130, went to the Help service.
    QCOMPARE(help->contexts, QList<int>{130});
    // The help took the key: the edit never sees it.
    QVERIFY(reached->keys.isEmpty());
    // A control with a context of its own takes precedence, as the designer's Help button does.
    screen.edit->setProperty(Help::ContextProperty, 15);
    QTest::keyClick(screen.edit, Qt::Key_F1);
    // The edit's property value, 15, was used instead of the screen's 130.
    QCOMPARE(help->contexts, (QList<int>{130, 15}));
    QVERIFY(reached->keys.isEmpty());
}

void tst_Services::f1WithoutContextPassesOn()
{
    HelpKeyFilter filter;
    qApp->installEventFilter(&filter);
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    const auto *reached = new KeyRecorder(edit);
    QTest::keyClick(edit, Qt::Key_F1);
    // The window has no help context, so Help is not called and F1 reaches the edit unchanged.
    QVERIFY(help->contexts.isEmpty());
    QCOMPARE(reached->keys, QList<int>{Qt::Key_F1});
}

void tst_Services::helpPages()
{
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("70.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<h1>Facility</h1>");
    page.close();
    HelpViewer viewer(dir.path());
    // Context 70 maps to 70.html in the folder, while 30, which has no page yet, gives index.html.
    QCOMPARE(viewer.pageFor(70), dir.filePath(QStringLiteral("70.html")));
    QCOMPARE(viewer.pageFor(30), dir.filePath(QStringLiteral("index.html")));
    viewer.showContext(70);
    QVERIFY(viewer.window());
    QVERIFY(viewer.window()->toPlainText().contains(QStringLiteral("Facility")));
    // Asked with no modal screen open, the help window has no parent.
    QVERIFY(!viewer.window()->parentWidget());

    // The pages share one stylesheet beside them.
    QFile css(dir.filePath(QStringLiteral("help.css")));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("h1 { font-size: 20pt; }");
    css.close();
    QFile styled(dir.filePath(QStringLiteral("30.html")));
    QVERIFY(styled.open(QIODevice::WriteOnly));
    styled.write("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"help.css\">"
                 "</head><body><h1>Contact</h1></body></html>");
    styled.close();
    viewer.showContext(30);
    const QTextFragment heading = viewer.window()->document()->firstBlock().begin().fragment();
    // 20 pt for the heading proves the stylesheet link was resolved beside the page.
    QCOMPARE(heading.charFormat().fontPointSize(), 20.0);

    // Asked from a modal screen, the help window is that screen's, which the modality lets
    // through; it goes with the screen.
    auto *screen = new QDialog;
    screen->setModal(true);
    screen->show();
    // QTRY waits until the new dialog becomes the active modal widget.
    QTRY_COMPARE(QApplication::activeModalWidget(), screen);
    viewer.showContext(70);
    QCOMPARE(viewer.window()->parentWidget(), screen);
    QVERIFY(viewer.window()->isWindow());
    QVERIFY(viewer.window()->isVisible());
    delete screen;
    // After the screen is deleted, window() reports null rather than the destroyed window.
    QVERIFY(!viewer.window());
}

QString tst_Services::writeOpener(const QTemporaryDir &dir, int exitCode)
{
    // The script writes its first argument, with no trailing newline, to the file "opened" in the
    // same folder, then exits with the given code. An empty path is returned if the script cannot
    // be written.
    const QString path = dir.filePath(QStringLiteral("opener"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1\"\nexit %2\n")
                     .arg(dir.filePath(QStringLiteral("opened")))
                     .arg(exitCode)
                     .toUtf8());
    // Owner execute permission lets DesktopShell run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void tst_Services::desktopShellHandsAFileToTheOpener()
{
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("Cooling Log.PDF"));
    // The document only has to exist; it is created empty.
    QFile(document).open(QIODevice::WriteOnly);
    DesktopShell shell(writeOpener(dir, 0));
    QVERIFY(shell.openFile(document));
    QFile opened(dir.filePath(QStringLiteral("opened")));
    // The opener runs apart from the test, so QTRY keeps polling until it has written the
    // argument.
    QTRY_VERIFY(opened.exists() && opened.size() > 0);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(opened.readAll()), document);
    // The opener's end is waited for: a success says nothing.
    QTest::qWait(200);
    QVERIFY(messages->shown.isEmpty());
}

void tst_Services::desktopShellReportsAMissingFile()
{
    QTemporaryDir dir;
    // The folder does not exist, so openFile fails at once, reports the missing file and never
    // starts the opener.
    const QString document = dir.filePath(QStringLiteral("HelpResources/.PDF"));
    DesktopShell shell(writeOpener(dir, 0));
    QVERIFY(!shell.openFile(document));
    QCOMPARE(messages->shown,
             QStringList{QStringLiteral("Velmora cannot open the file \"%1\": the file does not "
                                        "exist.")
                             .arg(document)});
    QTest::qWait(100);
    // No "opened" file proves the opener was never run.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("opened"))));
}

void tst_Services::desktopShellReportsWhatTheOpenerCannotOpen_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("noOpener");
    QTest::addColumn<QString>("reason");
    const QString noProgram =
        QStringLiteral("no program on this computer is set up to open files of this kind.");
    // Exit codes 3 and 4 are reported as having no program for the file; code 2 is reported as a
    // missing file.
    QTest::newRow("no program for the kind") << 3 << false << noProgram;
    QTest::newRow("the program failed") << 4 << false << noProgram;
    QTest::newRow("gone before the opener saw it") << 2 << false
                                                   << QStringLiteral("the file does not exist.");
    // The opener path does not exist, so the process cannot start; this is reported the same way
    // as having no program.
    QTest::newRow("opener cannot start") << 0 << true << noProgram;
}

void tst_Services::desktopShellReportsWhatTheOpenerCannotOpen()
{
    QFETCH(int, exitCode);
    QFETCH(bool, noOpener);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("Sign.xyz"));
    QFile(document).open(QIODevice::WriteOnly);
    DesktopShell shell(noOpener ? dir.filePath(QStringLiteral("no-such-opener"))
                                : writeOpener(dir, exitCode));
    // The file exists, so openFile returns true; the opener's failure arrives later as a message.
    QVERIFY(shell.openFile(document));
    QTRY_COMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown.first(),
             QStringLiteral("Velmora cannot open the file \"%1\": %2").arg(document, reason));
    QTest::qWait(100);
    // After the extra wait, still exactly one message, so the failure is reported only once.
    QCOMPARE(messages->shown.size(), 1);
}

QTEST_MAIN(tst_Services)
#include "tst_services.moc"
