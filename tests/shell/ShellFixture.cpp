/*
 * Builds and removes the ground each shell test stands on, and offers shared checks. setUp() makes
 * a temporary folder current, creates the database in it from the schema, installs scripted
 * messages and creates the global data module. connect() must follow before a screen reads data.
 * tearDown() undoes the steps in reverse and restores the previous current directory. The static
 * helpers fill and check Qt Test data tables, and inspect screens, the screen registry and help
 * pages, without touching the fixture's own state.
 */
#include "ShellFixture.h"

#include <data/SOPData.h>

#include <FixtureDatabase.h>
#include <kit/services/HelpViewer.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedModalScreens.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

#include <stdexcept>

void ShellFixture::setUp()
{
    // The old current path is saved before switching, so tearDown() can restore it. "Data", "app"
    // and the database file are then created relative to the new current directory, inside the
    // temporary folder.
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    QDir().mkdir(QStringLiteral("app"));
    velmora::test::createDatabaseFromSchema(TData::databaseFileName());
    // messages points into the optional guard, and tearDown() clears both.
    messages = m_messages.emplace().get();
    // The global data module is owned by the fixture and deleted in tearDown().
    Data = new TData;
}

void ShellFixture::connect()
{
    Data->AuthoringAllowed = true;
    Data->ConnectNexus();
    Data->AppPath = appPath();
}

QString ShellFixture::appPath() const
{
    // For a folder /tmp/x this yields "/tmp/x/app/" on Unix. Tests compare QDir::currentPath()
    // plus a separator against it.
    return QDir(m_dir->path()).filePath(QStringLiteral("app")) + QDir::separator();
}

void ShellFixture::tearDown()
{
    // Data goes before the messages guard. The previous directory is made current again before the
    // folder is removed, so the folder is no longer current when it is deleted.
    delete Data;
    Data = nullptr;
    m_messages.reset();
    messages = nullptr;
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void ShellFixture::exec(const QStringList &statements)
{
    // Joins the folder's absolute path instead of relying on the current directory, which tests
    // move, for instance before a picture dialog.
    velmora::test::runStatements(QDir(m_dir->path()).filePath(TData::databaseFileName()),
                                 statements);
}

QByteArray ShellFixture::jpegBytes(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding throws instead of returning empty bytes, so a fixture that would store
    // nothing stops the test.
    if (!image.save(&buffer, "JPEG"))
        throw std::runtime_error("cannot encode the JPEG fixture");
    return bytes;
}

QString ShellFixture::writeJpeg(const QString &name, int width, int height, Qt::GlobalColor colour)
{
    const QString file = QDir(m_dir->path()).filePath(name);
    QFile out(file);
    // Throws if the file cannot be opened or write() reports -1.
    if (!out.open(QIODevice::WriteOnly) || out.write(jpegBytes(width, height, colour)) < 0)
        throw std::runtime_error("cannot write the JPEG fixture");
    return file;
}

void ShellFixture::addPlaceColumns()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
}

void ShellFixture::addPlace(const char *control, int left, int top, int width, int height)
{
    // The control's object name also tags the row, so a failing row names its control.
    QTest::newRow(control) << QString::fromLatin1(control) << QRect(left, top, width, height);
}

void ShellFixture::comparePlace(const QWidget &screen)
{
    QFETCH(QString, control);
    QFETCH(QRect, place);
    const auto *widget = screen.findChild<QWidget *>(control);
    QVERIFY(widget);
    const QRect actual = widget->geometry();
    // The top-left must match exactly. Width and height are compared only when positive, so
    // addPlace("fldCity", 45, 184, 131) checks (45,184) and width 131 but not the height.
    QCOMPARE(actual.topLeft(), place.topLeft());
    if (place.width() > 0)
        QCOMPARE(actual.width(), place.width());
    if (place.height() > 0)
        QCOMPARE(actual.height(), place.height());
}

void ShellFixture::checkOpensByName(const QString &className)
{
    QVERIFY(kit::ScreenRegistry::contains(className));
    // The scripted modal screens record each class name shown instead of running the dialog. The
    // check expects exactly one entry: this class.
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    kit::ScreenRegistry::show(className);
    QCOMPARE(screens->shown, QStringList{className});
}

void ShellFixture::filterToRequiredSops()
{
    // Sets the expression and switches filtering on, leaving tblSOPListing filtered for the rest
    // of the test.
    Data->tblSOPListing->setFilter(QStringLiteral("SOPRequired = True"));
    Data->tblSOPListing->setFiltered(true);
}

QList<QWidget *> ShellFixture::tabStops(QWidget &screen)
{
    QList<QWidget *> stops;
    // Follows the focus chain from the widget after the screen until it comes back to the screen.
    // Only widgets whose policy includes Qt::TabFocus are kept, so click-only widgets drop out.
    for (QWidget *w = screen.nextInFocusChain(); w != &screen; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            stops << w;
    }
    return stops;
}

void ShellFixture::checkHelpPage(const QString &appDir, int context)
{
    // For context 30, the page must be named "30.html" under appDir/Help, open for reading, and
    // contain "<h1>".
    const kit::HelpViewer viewer(QDir(appDir).filePath(QStringLiteral("Help")));
    const QString page = viewer.pageFor(context);
    QCOMPARE(QFileInfo(page).fileName(), QString::number(context) + QStringLiteral(".html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("<h1>")));
}
