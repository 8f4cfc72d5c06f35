#include "ProgramFixture.h"

#include <app/VelmoraProgram.h>
#include <data/SOPData.h>
#include <kit/widgets/DataGrid.h>
#include <shell/SOPMainMenu.h>
#include <shell/SmoothMenu.h>

#include <FixtureDatabase.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

ProgramFixture::ProgramFixture(bool realAudio)
    : m_previousDir(QDir::currentPath())
    , m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
{
    if (!realAudio) {
        audio = std::make_unique<
            kit::ScopedService<kit::AudioPlayers, kit::ScriptedAudioPlayers>>();
    }
    const QDir shipped(shippedFolder());
    const QDir work(m_dir.path());
    for (const QString &folder : {QStringLiteral("Data"), QStringLiteral("Audio"),
                                  QStringLiteral("config")})
        work.mkpath(folder);
    const QString files[] = {TData::databaseFileName(), QStringLiteral("Audio/Track2.MP3"),
                             QStringLiteral("Audio/Track3.MP3")};
    for (const QString &file : files) {
        if (!QFile::copy(shipped.filePath(file), work.filePath(file)))
            qFatal("The shipped file %s is missing; build velmora_catalogue_data first",
                   qPrintable(shipped.filePath(file)));
        // A copy keeps the shipped file's permissions; the user's own copy is writable.
        QFile::setPermissions(work.filePath(file),
                              QFile::permissions(work.filePath(file)) | QFile::WriteOwner);
    }
    QDir::setCurrent(work.path());
    // The spell checker keeps its files in the user's configuration folder: not the real one.
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toUtf8());

    screens->everyScreen = [this](const QString &name, QDialog &dialog) {
        auto it = m_plays.find(name);
        if (it == m_plays.end() || it->empty()) {
            unplayed << name;
            return int(QDialog::Rejected);
        }
        const Play play = std::move(it->front());
        it->pop_front();
        activate(&dialog);
        play(dialog);
        return int(QDialog::Rejected);
    };
}

ProgramFixture::~ProgramFixture()
{
    stop();
    QDir::setCurrent(m_previousDir);
    if (m_previousConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
}

QString ProgramFixture::shippedFolder()
{
    return QStringLiteral(VELMORA_APP_DIR);
}

QString ProgramFixture::databasePath() const
{
    return QDir(m_dir.path()).filePath(TData::databaseFileName());
}

void ProgramFixture::sql(const QStringList &statements) const
{
    velmora::test::runStatements(databasePath(), statements);
}

QList<QVariantList> ProgramFixture::rows(const QString &statement) const
{
    return velmora::test::queryRows(databasePath(), statement);
}

QVariant ProgramFixture::value(const QString &statement) const
{
    return velmora::test::queryValue(databasePath(), statement);
}

void ProgramFixture::start()
{
    m_program = std::make_unique<VelmoraProgram>();
    m_program->start();
}

void ProgramFixture::stop()
{
    m_program.reset();
}

void ProgramFixture::on(const QString &screen, Play play)
{
    m_plays[screen].push_back(std::move(play));
}

void ProgramFixture::activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void ProgramFixture::click(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY2(button->isVisible(), qPrintable(button->objectName() + " is hidden"));
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + " is disabled"));
    QTest::mouseClick(button, Qt::LeftButton);
}

void ProgramFixture::clickAt(QWidget *widget, const QPoint &position)
{
    QVERIFY(widget && widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
}

void ProgramFixture::typeInto(QWidget *control, const QString &text)
{
    QVERIFY(control && control->isVisible());
    QTest::mouseClick(control, Qt::LeftButton);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused == control || control->isAncestorOf(focused),
             qPrintable(control->objectName() + " took no focus"));
    type(text);
}

void ProgramFixture::type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused, "nothing has the keyboard focus");
        QTest::keyClicks(focused, QString(c));
    }
}

void ProgramFixture::clickCell(kit::DataGrid *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    QVERIFY(index.isValid());
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    QVERIFY(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void ProgramFixture::clickCheck(kit::DataGrid *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    QVERIFY(index.isValid());
    grid->scrollTo(index);
    // Where the style draws the cell's check box.
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.rect = grid->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                    &option, grid);
    QVERIFY(box.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
}

int ProgramFixture::rowShowing(const kit::DataGrid *grid, int column, const QString &text)
{
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (grid->model()->index(row, column).data().toString() == text)
            return row;
    }
    return -1;
}

void ProgramFixture::clickMenuItem(int index) const
{
    TfrmMainMenu *window = m_program->mainWindow();
    QVERIFY(window->isVisible());
    SmoothMenu *menu = window->AdvSmoothMenu1;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->itemRect(index).center());
}

QString ProgramFixture::pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}
