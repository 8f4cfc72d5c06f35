/*
 * Qt Test cases for the training session screen, which steps through Training rows by ScreenOrder,
 * showing each row's picture and playing a narration track from the Audio folder. Each test runs
 * in a fresh temporary working directory holding a schema-built database with two unflagged rows
 * and two small track files. The message and audio player services are replaced by scripted ones:
 * shown() collects every message, and journal() records every player call, so tests compare exact
 * call sequences. openScreen creates and connects the global data module only on first use in a
 * test, and cleanup clears that global before destroying the module. act turns a string of letters
 * into user actions, and flags() reads Completed back from the file in ScreenOrder order, so "10"
 * means only the ScreenOrder 1 row is flagged.
 */
#include <data/SOPData.h>
#include <kit/media/MultimediaPlayer.h>
#include <kit/media/ScriptedAudioPlayers.h>
#include <kit/services/Help.h>
#include <kit/services/HelpKeyFilter.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/widgets/PictureView.h>
#include <reference/ReferenceScreens.h>
#include <reference/TrainingSession.h>

#include <FixtureDatabase.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kit::AudioPlayer;
using Mode = kit::AudioPlayer::Mode;

namespace {

// Tests expect this message when Previous is pressed on the first screen.
const QString kAtBeginning = QStringLiteral("At Beginning of Training, Press Play or Close Form!");
// Text of the message the scripted audio script gives when a track file is absent; a missing track
// is simulated by deleting one of the files written in init.
const QString kMissing = QString::fromLatin1(kit::AudioScript::MissingFile);
// Text of the message the scripted player gives for Play, Pause or Stop while no track is open.
const QString kNoDevice = QString::fromLatin1(AudioPlayer::NoDeviceOpen);
// Paths are relative, so they resolve inside the temporary directory that init makes current.
const QString kTrack2 = QStringLiteral("Audio/Track2.MP3");
const QString kTrack3 = QStringLiteral("Audio/Track3.MP3");

// A one-colour JPEG as an SQL blob literal.
QString pictureLiteral(Qt::GlobalColor colour)
{
    // 160x90 keeps the centre pixel well away from JPEG block edges, and quality 95 keeps the
    // colour close enough to pure for shownColour's thresholds.
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    // Hex of the JPEG bytes wrapped as X'...', the SQLite blob literal form, so it can go straight
    // into an INSERT.
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

// The colour the view shows: 'R', 'G' or 'B', '-' for a blank view.
QChar shownColour(const kit::PictureView &view)
{
    // Looks only at the centre pixel. The above 200 and below 60 bounds allow for JPEG error; any
    // other colour gives '?', which matches no expected value and fails the comparison.
    if (view.isEmpty())
        return u'-';
    const QColor c = view.image().pixelColor(view.image().rect().center());
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return u'R';
    if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
        return u'G';
    if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
        return u'B';
    return u'?';
}

} // namespace

class tst_TrainingSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void layout_data();
    void layout();
    void opening();
    void visibility_data();
    void visibility();
    void completed_data();
    void completed();
    void playback();
    void missingTrack3();
    void failedFirstOpen();
    void nothingOpenAfterFailedOpen();
    void emptyTraining();
    void rowWithoutPicture();
    void twoRowsOneScreenOrder();
    void openedTwice();
    void closing_data();
    void closing();
    void failingFlag();
    void keyboard();
    void help();
    void registered();
    void shippedFiles();

private:
    void sql(const QStringList &statements);
    // Completed of every Training row in row order: '1', '0', or '-' when empty.
    QString flags();
    int rangeCount();
    // The screen, shown and active; null when it never became active.
    std::unique_ptr<TfrmTrainingSession> openScreen();
    // Plays the user: N Next, P Previous, R Restart, y Play, u Pause, s Stop, C Close Form,
    // X the close box; n and p call the Next and Previous handlers whatever the buttons show.
    void act(TfrmTrainingSession &screen, const QString &actions);
    kit::ScriptedAudioPlayers &players() const { return **m_players; }
    QStringList journal() const { return players().script->journal; }
    QStringList &shown() const { return (*m_messages)->shown; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    std::unique_ptr<TData> m_data;
    std::unique_ptr<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::unique_ptr<kit::ScopedService<kit::AudioPlayers, kit::ScriptedAudioPlayers>> m_players;
};

void tst_TrainingSession::init()
{
    // Making the temporary directory current lets the relative track paths and the database file
    // name resolve inside it; the old directory is kept so that cleanup can restore it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    QDir().mkdir(QStringLiteral("Audio"));
    // Both tracks are written with content so that opening them succeeds; a test removes one
    // before opening the screen to make that open fail.
    for (const QString &track : {kTrack2, kTrack3}) {
        QFile file(track);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("narration");
    }
    velmora::test::createDatabaseFromSchema(TData::databaseFileName());
    // Inserted with ScreenOrder 2 first, so row order differs from ScreenOrder order; opening on
    // the red ScreenOrder 1 row shows the screen sorts by ScreenOrder.
    sql({QStringLiteral("INSERT INTO Training (ScreenOrder, Completed, ItemPicture) VALUES "
                        "(2, 0, %1), (1, 0, %2)")
             .arg(pictureLiteral(Qt::blue), pictureLiteral(Qt::red))});
    m_messages = std::make_unique<kit::ScopedService<kit::Messages, kit::ScriptedMessages>>();
    m_players = std::make_unique<
        kit::ScopedService<kit::AudioPlayers, kit::ScriptedAudioPlayers>>();
}

void tst_TrainingSession::cleanup()
{
    // The global is cleared before the module it points to is destroyed, so it never points at
    // freed memory. The temporary directory goes last because the database and tracks live in it,
    // after the working directory has been moved out.
    Data = nullptr;
    m_data.reset();
    m_players.reset();
    m_messages.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void tst_TrainingSession::sql(const QStringList &statements)
{
    velmora::test::runStatements(TData::databaseFileName(), statements);
}

// Opens its own connection named check rather than using the screen's, so it reads only what was
// written to the file. Rows sort by ScreenOrder, then rowid, so rows with equal ScreenOrder keep
// insertion order; an empty table gives an empty string.
QString tst_TrainingSession::flags()
{
    QString result;
    {
        // The database and query live in the inner block, because removeDatabase below expects no
        // object still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("check"));
        db.setDatabaseName(TData::databaseFileName());
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT Completed FROM Training ORDER BY ScreenOrder, rowid"));
        while (q.next())
            result += q.value(0).isNull() ? u'-' : q.value(0).toBool() ? u'1' : u'0';
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

int tst_TrainingSession::rangeCount()
{
    // -1 when the Training table has no range set; otherwise the number of records inside it.
    // Right after opening this is 1, so only the current screen's row is in range.
    return Data->tblTrainingScreens->hasRange() ? Data->tblTrainingScreens->recordCount() : -1;
}

std::unique_ptr<TfrmTrainingSession> tst_TrainingSession::openScreen()
{
    // The module is made only once per test, so openedTwice and a later openScreen share one
    // connection and table state.
    if (!m_data) {
        m_data = std::make_unique<TData>();
        Data = m_data.get();
        Data->ConnectNexus();
    }
    auto screen = std::make_unique<TfrmTrainingSession>();
    screen->show();
    screen->activateWindow();
    // A window that is not active takes no typed keys: the test could not do what it says.
    if (!QTest::qWaitForWindowActive(screen.get()))
        return nullptr;
    return screen;
}

void tst_TrainingSession::act(TfrmTrainingSession &screen, const QString &actions)
{
    // A hidden button fails with its object name instead of being clicked. QFAIL and QVERIFY2
    // return from act only, and the test function then carries on with the test already marked
    // failed.
    for (const QChar a : actions) {
        QPushButton *b = nullptr;
        switch (a.unicode()) {
        case 'N': b = screen.btnNext; break;
        case 'P': b = screen.btnPrior; break;
        case 'R': b = screen.btnRestart; break;
        case 'y': b = screen.btnPlay; break;
        case 'u': b = screen.btnPause; break;
        case 's': b = screen.btnStop; break;
        case 'C': b = screen.btnClose; break;
        case 'n': screen.btnNextClick(); break;
        case 'p': screen.btnPriorClick(); break;
        case 'X': screen.close(); break;
        default: QFAIL("unknown action");
        }
        if (b) {
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }
}

void tst_TrainingSession::window()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Introduction"));
    QCOMPARE(screen->size(), QSize(717, 475));
    QCOMPARE(screen->font().family(), QStringLiteral("Arial"));
    // Arial 10 points: 13 pixels.
    QCOMPARE(screen->font().pixelSize(), 13);
    QCOMPARE(screen->property(kit::Help::ContextProperty).toInt(), 120);
    // The hidden list holds the track names in screen order: item 0 goes with screen index 0, item
    // 1 with index 1.
    QVERIFY(!screen->AudioList->isVisible());
    QCOMPARE(screen->AudioList->count(), 2);
    QCOMPARE(screen->AudioList->item(0)->text(), QStringLiteral("Track2.MP3"));
    QCOMPARE(screen->AudioList->item(1)->text(), QStringLiteral("Track3.MP3"));
    QCOMPARE(screen->imgLoaded->fit(), kit::PictureView::Fit::Proportional);
    QCOMPARE(screen->imgLoaded->cursor().shape(), Qt::ArrowCursor);

    // The playback buttons carry 16 x 16 symbols with a second image for the disabled look,
    // and are never disabled.
    QImage previous;
    // Each button's normal icon must differ from the one before; for Play the comparison is
    // against a null image.
    for (QPushButton *b : {screen->btnPlay, screen->btnPause, screen->btnStop}) {
        QVERIFY(b->isEnabled());
        QCOMPARE(b->iconSize(), QSize(16, 16));
        const QImage normal = b->icon().pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = b->icon().pixmap(16, 16, QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(16, 16));
        QVERIFY(normal != disabled);
        QVERIFY(normal != previous);
        previous = normal;
    }

    QList<QWidget *> stops;
    // Walks the focus chain once round, back to the screen itself, keeping visible widgets that
    // accept Tab.
    for (QWidget *w = screen->nextInFocusChain(); w != screen.get(); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            stops << w;
    }
    // Previous is hidden on the first screen.
    const QList<QWidget *> order = {screen->btnNext, screen->btnRestart, screen->btnClose,
                                    screen->btnPlay, screen->btnPause, screen->btnStop};
    QCOMPARE(stops, order);
    QCOMPARE(QApplication::focusWidget(), screen->btnNext);
}

void tst_TrainingSession::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    // imgLoaded has no caption; the caption column is compared only for push buttons. Previous and
    // Next keep a trailing space in their text.
    QTest::newRow("imgLoaded") << "imgLoaded" << QString() << QRect(47, 62, 627, 350);
    QTest::newRow("btnPlay") << "btnPlay" << "Play" << QRect(222, 25, 75, 25);
    QTest::newRow("btnPause") << "btnPause" << "Pause" << QRect(317, 25, 75, 25);
    QTest::newRow("btnStop") << "btnStop" << "Stop" << QRect(412, 25, 75, 25);
    QTest::newRow("btnPrior") << "btnPrior" << "Previous " << QRect(45, 425, 88, 25);
    QTest::newRow("btnRestart") << "btnRestart" << "Restart" << QRect(222, 425, 88, 25);
    QTest::newRow("btnClose") << "btnClose" << "Close Form" << QRect(400, 425, 88, 25);
    QTest::newRow("btnNext") << "btnNext" << "Next " << QRect(578, 425, 88, 25);
}

void tst_TrainingSession::layout()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    auto screen = openScreen();
    QVERIFY(screen);
    auto *w = screen->findChild<QWidget *>(control);
    QVERIFY(w);
    QCOMPARE(w->geometry(), place);
    if (auto *b = qobject_cast<QPushButton *>(w))
        QCOMPARE(b->text(), caption);
}

void tst_TrainingSession::opening()
{
    auto screen = openScreen();
    QVERIFY(screen);
    // After opening, the index is 0 and starting is false. The red ScreenOrder 1 shot shows and
    // Track2 plays after exactly one open and one play from one player. The range holds one row,
    // and nothing is flagged yet.
    QCOMPARE(screen->screenIndex(), 0);
    QVERIFY(!screen->starting());
    QCOMPARE(shownColour(*screen->imgLoaded), u'R');
    QCOMPARE(screen->MediaPlayer1->fileName(), kTrack2);
    QCOMPARE(screen->MediaPlayer1->mode(), Mode::Playing);
    QCOMPARE(journal(), (QStringList{"open " + kTrack2, "play"}));
    QCOMPARE(players().created, 1);
    QCOMPARE(rangeCount(), 1);
    QCOMPARE(Data->tblTrainingScreens->fieldByName("ScreenOrder")->asInteger(), 1);
    QCOMPARE(flags(), QStringLiteral("00"));
    QVERIFY(shown().isEmpty());
}

void tst_TrainingSession::visibility_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("failTrack3");
    QTest::addColumn<bool>("priorVisible");
    QTest::addColumn<bool>("nextVisible");
    QTest::addColumn<QString>("focus");   // empty: not moved by the handler
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("index");
    // Worked cases: "NN" with Track3 missing stays on index 1 with both buttons shown and only one
    // message. "NR" returns to index 0 but keeps the Previous-shown, Next-hidden state the Next
    // left, so "NRP" then gives the at-beginning message.
    QTest::newRow("the window opens") << "" << false << false << true << "btnNext"
                                      << QStringList() << 0;
    QTest::newRow("Next from the first screen")
        << "N" << false << true << false << "btnClose" << QStringList() << 1;
    QTest::newRow("Next on the second screen after a failed open")
        << "NN" << true << true << true << "btnNext" << QStringList{kMissing} << 1;
    QTest::newRow("Previous from the second screen")
        << "NP" << false << false << true << "" << QStringList() << 0;
    QTest::newRow("Previous on the first screen")
        << "NRP" << false << true << false << "" << QStringList{kAtBeginning} << 0;
    QTest::newRow("Restart on the first screen")
        << "R" << false << false << true << "" << QStringList() << 0;
    QTest::newRow("Restart on the second screen")
        << "NR" << false << true << false << "" << QStringList() << 0;
}

void tst_TrainingSession::visibility()
{
    QFETCH(QString, actions);
    QFETCH(bool, failTrack3);
    QFETCH(bool, priorVisible);
    QFETCH(bool, nextVisible);
    QFETCH(QString, focus);
    QFETCH(QStringList, messages);
    QFETCH(int, index);
    if (failTrack3)
        QFile::remove(kTrack3);
    auto screen = openScreen();
    QVERIFY(screen);
    act(*screen, actions);
    QCOMPARE(screen->btnPrior->isVisible(), priorVisible);
    QCOMPARE(screen->btnNext->isVisible(), nextVisible);
    // An empty focus column means this case does not check focus.
    if (!focus.isEmpty())
        QCOMPARE(QApplication::focusWidget(), screen->findChild<QWidget *>(focus));
    QCOMPARE(shown(), messages);
    QCOMPARE(screen->screenIndex(), index);
    QVERIFY(screen->isVisible());
}

void tst_TrainingSession::completed_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("failTrack3");
    QTest::addColumn<QString>("flags");
    // Worked flags: "N" flags the ScreenOrder 1 row it leaves, "NP" flags both, and "R" on the
    // first screen flags the first. Playback buttons, the Previous message, a Next past the last
    // screen, closing, and a move whose track fails to open flag nothing.
    QTest::newRow("the window opens") << "" << false << "00";
    QTest::newRow("Next from the first screen") << "N" << false << "10";
    QTest::newRow("Previous from the second screen") << "NP" << false << "11";
    QTest::newRow("Restart on the second screen") << "NR" << false << "11";
    QTest::newRow("Restart on the first screen") << "R" << false << "10";
    QTest::newRow("Play, Pause, Stop") << "yuusy" << false << "00";
    QTest::newRow("Play, Pause, Stop on the second screen") << "Nyuusy" << false << "10";
    QTest::newRow("the message of Previous") << "p" << false << "00";
    QTest::newRow("a Next at its bound") << "Nn" << false << "10";
    QTest::newRow("a Next at its bound after a failed open") << "NN" << true << "00";
    QTest::newRow("Next, then Close Form") << "NC" << false << "10";
    QTest::newRow("Close Form") << "C" << false << "00";
    QTest::newRow("the close box") << "X" << false << "00";
    QTest::newRow("Next, then the close box") << "NX" << false << "10";
}

void tst_TrainingSession::completed()
{
    QFETCH(QString, actions);
    QFETCH(bool, failTrack3);
    QFETCH(QString, flags);
    if (failTrack3)
        QFile::remove(kTrack3);
    auto screen = openScreen();
    QVERIFY(screen);
    act(*screen, actions);
    QCOMPARE(this->flags(), flags);
    // The expected count follows whether a range is still set: 1 inside it, 2 once closing has
    // removed it.
    QCOMPARE(Data->tblTrainingScreens->recordCount(), rangeCount() < 0 ? 2 : 1);
}

void tst_TrainingSession::playback()
{
    auto screen = openScreen();
    QVERIFY(screen);
    // The journal is cleared so that only the scripted actions count. "uusyyN" gives pause, then
    // resume for the second Pause, then stop, play, and play again for a Play while playing. Next
    // then closes Track2, opens Track3 and plays it.
    players().script->journal.clear();
    act(*screen, QStringLiteral("uusyyN"));
    QCOMPARE(journal(), (QStringList{"pause", "resume", "stop", "play", "play", "close",
                                     "open " + kTrack3, "play"}));
    players().script->journal.clear();
    // After a Stop, Pause adds nothing to the journal, and Play starts playing again.
    act(*screen, QStringLiteral("suy"));
    QCOMPARE(screen->MediaPlayer1->mode(), Mode::Playing);
    QCOMPARE(journal(), (QStringList{"stop", "play"}));
    QCOMPARE(shownColour(*screen->imgLoaded), u'B');
    QVERIFY(shown().isEmpty());
}

void tst_TrainingSession::missingTrack3()
{
    QFile::remove(kTrack3);
    auto screen = openScreen();
    QVERIFY(screen);
    players().script->journal.clear();
    act(*screen, QStringLiteral("N"));
    QCOMPARE(shown(), QStringList{kMissing});
    QCOMPARE(shownColour(*screen->imgLoaded), u'R');
    QVERIFY(screen->btnNext->isVisible());
    QVERIFY(screen->btnPrior->isVisible());
    // The failed open leaves the player not open after a close and a failed open of Track3. The
    // picture stays red and neither row is flagged.
    QCOMPARE(screen->MediaPlayer1->mode(), Mode::NotOpen);
    QCOMPARE(journal(), (QStringList{"close", "fail " + kTrack3}));
    QCOMPARE(flags(), QStringLiteral("00"));

    // A second Next only shows Previous; Previous returns to the first screen and its
    // narration, and flags the row of the screen the user was on.
    act(*screen, QStringLiteral("N"));
    // The second Next shows no further message and makes no player calls.
    QCOMPARE(shown().size(), 1);
    QCOMPARE(journal().size(), 2);
    act(*screen, QStringLiteral("P"));
    QCOMPARE(journal().mid(2), (QStringList{"open " + kTrack2, "play"}));
    QCOMPARE(shownColour(*screen->imgLoaded), u'R');
    QVERIFY(!screen->btnPrior->isVisible());
    QVERIFY(screen->btnNext->isVisible());
    QCOMPARE(flags(), QStringLiteral("10"));
    QCOMPARE(shown().size(), 1);
}

void tst_TrainingSession::failedFirstOpen()
{
    // Without Track2 the very first open fails: the view stays blank, starting stays true, and the
    // journal holds only that failure.
    QFile::remove(kTrack2);
    auto screen = openScreen();
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QCOMPARE(shown(), QStringList{kMissing});
    QVERIFY(!screen->btnPrior->isVisible());
    QCOMPARE(shownColour(*screen->imgLoaded), u'-');
    QVERIFY(screen->starting());
    QCOMPARE(journal(), QStringList{"fail " + kTrack2});

    // Starting stays true: no move flags a row for the rest of the showing.
    act(*screen, QStringLiteral("N"));
    QCOMPARE(shownColour(*screen->imgLoaded), u'B');
    QCOMPARE(screen->MediaPlayer1->mode(), Mode::Playing);
    act(*screen, QStringLiteral("P"));
    QCOMPARE(shown(), (QStringList{kMissing, kMissing}));
    QCOMPARE(shownColour(*screen->imgLoaded), u'B');
    act(*screen, QStringLiteral("C"));
    QVERIFY(!screen->isVisible());
    QCOMPARE(flags(), QStringLiteral("00"));
}

void tst_TrainingSession::nothingOpenAfterFailedOpen()
{
    // Once an open has failed, Play, Pause and Stop each show the no-device message.
    QFile::remove(kTrack3);
    auto screen = openScreen();
    QVERIFY(screen);
    act(*screen, QStringLiteral("N"));
    shown().clear();
    act(*screen, QStringLiteral("yus"));
    QCOMPARE(shown(), (QStringList{kNoDevice, kNoDevice, kNoDevice}));
    // The next move whose narration opens brings the player back.
    act(*screen, QStringLiteral("R"));
    QCOMPARE(screen->MediaPlayer1->mode(), Mode::Playing);
    QCOMPARE(flags(), QStringLiteral("10"));
}

void tst_TrainingSession::emptyTraining()
{
    // With no rows, every move still closes and opens the track for the screen index, and Close
    // Form stops the player twice. No picture is shown, no message appears, and flags() has
    // nothing to read.
    sql({QStringLiteral("DELETE FROM Training")});
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(shownColour(*screen->imgLoaded), u'-');
    act(*screen, QStringLiteral("N"));
    QCOMPARE(shownColour(*screen->imgLoaded), u'-');
    act(*screen, QStringLiteral("PRC"));
    QCOMPARE(journal(), (QStringList{"open " + kTrack2, "play", "close", "open " + kTrack3,
                                     "play", "close", "open " + kTrack2, "play", "close",
                                     "open " + kTrack2, "play", "stop", "stop"}));
    QVERIFY(shown().isEmpty());
    QCOMPARE(flags(), QString());
}

void tst_TrainingSession::rowWithoutPicture()
{
    // A NULL picture blanks the view without a message, and leaving that screen still flags its
    // row.
    sql({QStringLiteral("UPDATE Training SET ItemPicture = NULL WHERE ScreenOrder = 1")});
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(shownColour(*screen->imgLoaded), u'-');
    act(*screen, QStringLiteral("N"));
    QCOMPARE(shownColour(*screen->imgLoaded), u'B');
    QCOMPARE(flags(), QStringLiteral("10"));
    act(*screen, QStringLiteral("P"));
    QCOMPARE(shownColour(*screen->imgLoaded), u'-');
    QVERIFY(shown().isEmpty());
}

void tst_TrainingSession::twoRowsOneScreenOrder()
{
    // A third row with ScreenOrder 1, green. The red row is flagged by Next and the blue one by
    // Previous, while the green row is neither shown nor flagged by these moves.
    sql({QStringLiteral("INSERT INTO Training (ScreenOrder, Completed, ItemPicture) VALUES "
                        "(1, 0, %1)")
             .arg(pictureLiteral(Qt::green))});
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(shownColour(*screen->imgLoaded), u'R');
    act(*screen, QStringLiteral("N"));
    // Rows in ScreenOrder, then row order: red 1, green 1, blue 2.
    QCOMPARE(flags(), QStringLiteral("100"));
    act(*screen, QStringLiteral("P"));
    QCOMPARE(shownColour(*screen->imgLoaded), u'R');
    QCOMPARE(flags(), QStringLiteral("101"));
}

void tst_TrainingSession::openedTwice()
{
    {
        // The first screen is destroyed at the end of the inner block, and its player is freed.
        auto screen = openScreen();
        QVERIFY(screen);
        act(*screen, QStringLiteral("NC"));
    }
    QCOMPARE(journal().constLast(), QStringLiteral("free"));
    players().script->journal.clear();
    // A second showing creates a new player and starts again at index 0 with Previous hidden. The
    // flag stored by the first showing stays, and the same Next does not change it.
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(players().created, 2);
    QCOMPARE(screen->screenIndex(), 0);
    QVERIFY(!screen->btnPrior->isVisible());
    QVERIFY(screen->btnNext->isVisible());
    QCOMPARE(shownColour(*screen->imgLoaded), u'R');
    QCOMPARE(journal(), (QStringList{"open " + kTrack2, "play"}));
    QCOMPARE(flags(), QStringLiteral("10"));
    act(*screen, QStringLiteral("N"));
    QCOMPARE(flags(), QStringLiteral("10"));
    QCOMPARE(shownColour(*screen->imgLoaded), u'B');
}

void tst_TrainingSession::closing_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("failTrack3");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("journalEnd");
    // Close Form returns Accepted after two stops, and the close box returns Rejected after one.
    // After a failed open, neither adds a player call beyond the failure.
    QTest::newRow("Close Form while playing")
        << "C" << false << int(QDialog::Accepted) << QStringList{"play", "stop", "stop"};
    QTest::newRow("close box while playing")
        << "X" << false << int(QDialog::Rejected) << QStringList{"play", "stop"};
    QTest::newRow("Close Form while paused")
        << "uC" << false << int(QDialog::Accepted) << QStringList{"pause", "stop", "stop"};
    QTest::newRow("Close Form after a failed open")
        << "NC" << true << int(QDialog::Accepted) << QStringList{"close", "fail " + kTrack3};
    QTest::newRow("close box after a failed open")
        << "NX" << true << int(QDialog::Rejected) << QStringList{"close", "fail " + kTrack3};
}

void tst_TrainingSession::closing()
{
    QFETCH(QString, actions);
    QFETCH(bool, failTrack3);
    QFETCH(int, result);
    QFETCH(QStringList, journalEnd);
    if (failTrack3)
        QFile::remove(kTrack3);
    auto screen = openScreen();
    QVERIFY(screen);
    act(*screen, actions);
    QVERIFY(!screen->isVisible());
    QCOMPARE(screen->result(), result);
    QCOMPARE(journal().mid(journal().size() - journalEnd.size()), journalEnd);
    QCOMPARE(shown(), failTrack3 ? QStringList{kMissing} : QStringList());
    // Closing removes the range, so all rows are visible again.
    QVERIFY(!Data->tblTrainingScreens->hasRange());
    QCOMPARE(Data->tblTrainingScreens->recordCount(), 2);
    // Other screens find the row of the last screen shown current.
    QCOMPARE(Data->tblTrainingScreens->fieldByName("ScreenOrder")->asInteger(), 1);
    screen.reset();
    // Destroying the screen frees its player last; when a track was open, a close comes right
    // before the free.
    QCOMPARE(journal().constLast(), QStringLiteral("free"));
    if (!failTrack3)
        QCOMPARE(journal().mid(journal().size() - 2, 1), QStringList{"close"});
}

void tst_TrainingSession::failingFlag()
{
    // The trigger aborts every UPDATE on Training, so the Completed flag cannot be written and the
    // database error text reaches the message.
    sql({QStringLiteral("CREATE TRIGGER TrainingReadOnly BEFORE UPDATE ON Training "
                        "BEGIN SELECT RAISE(ABORT, 'Training is read-only'); END")});
    auto screen = openScreen();
    QVERIFY(screen);
    players().script->journal.clear();
    act(*screen, QStringLiteral("N"));
    QCOMPARE(shown().size(), 1);
    QVERIFY2(shown().constFirst().contains(QStringLiteral("read-only")),
             qPrintable(shown().constFirst()));
    // The handler ended before the screen shot changed and before Play.
    QCOMPARE(shownColour(*screen->imgLoaded), u'R');
    QCOMPARE(journal(), (QStringList{"close", "open " + kTrack3}));
    // The failed write leaves the table in Browse, not in Edit.
    QCOMPARE(Data->tblTrainingScreens->state(), kit::DatasetState::Browse);
    // The close is not held up by the flag that could not be written.
    act(*screen, QStringLiteral("C"));
    QVERIFY(!screen->isVisible());
    QCOMPARE(shown().size(), 1);
    // No further message appears on closing, and neither row was flagged.
    QCOMPARE(flags(), QStringLiteral("00"));
}

// Enter presses the focused button; Esc does not close the window.
void tst_TrainingSession::keyboard()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(QApplication::focusWidget(), screen->btnNext);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(screen->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(screen->screenIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), screen->btnClose);
    // Tab from Close Form goes to Play, a second Tab to Pause, and Space presses Pause.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), screen->btnPlay);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(screen->MediaPlayer1->mode(), Mode::Paused);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), screen->btnClose);
    // Two Backtabs return to Close Form; Enter presses it and the screen is accepted.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QVERIFY(!screen->isVisible());
    QCOMPARE(screen->result(), int(QDialog::Accepted));
}

void tst_TrainingSession::help()
{
    auto screen = openScreen();
    QVERIFY(screen);
    // The screen and its child widgets all resolve to the screen's help context, and a help page
    // file with that number exists in the application directory.
    for (QWidget *w : QList<QWidget *>{screen.get(), screen->btnNext, screen->btnPlay,
                                       screen->imgLoaded})
        QCOMPARE(kit::HelpKeyFilter::contextFor(w), TfrmTrainingSession::HelpContext);
    QCOMPARE(TfrmTrainingSession::HelpContext, 120);
    QVERIFY(QFile::exists(QStringLiteral(VELMORA_APP_DIR "/Help/120.html")));
}

// The main menu and the first-run sequence open the screen by its class name.
void tst_TrainingSession::registered()
{
    registerReferenceScreens();
    QVERIFY(kit::ScreenRegistry::contains(QStringLiteral("TfrmTrainingSession")));
    m_data = std::make_unique<TData>();
    Data = m_data.get();
    Data->ConnectNexus();
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    bool opened = false;
    // The step runs while the registry shows the screen modally, so it sees the screen with its
    // track already playing; returning Accepted ends the modal showing.
    screens->steps.push_back([&opened](QDialog &d) {
        auto *screen = qobject_cast<TfrmTrainingSession *>(&d);
        opened = screen && screen->MediaPlayer1->mode() == Mode::Playing;
        return int(QDialog::Accepted);
    });
    kit::ScreenRegistry::show(QStringLiteral("TfrmTrainingSession"));
    QVERIFY(opened);
    QCOMPARE(screens->shown, QStringList{"TfrmTrainingSession"});
    // By the time show returns, the screen is gone and its player was freed.
    QCOMPARE(journal().constLast(), QStringLiteral("free"));
}

// The real player on the shipped database and narrations.
void tst_TrainingSession::shippedFiles()
{
    // Removing the scripted service lets the screen make its real multimedia player.
    m_players.reset();
    const QDir app(QStringLiteral(VELMORA_APP_DIR));
    QFile::remove(TData::databaseFileName());
    QVERIFY(QFile::copy(app.filePath(TData::databaseFileName()), TData::databaseFileName()));
    // QFile::copy keeps the source file's permissions, so write access is given back for the
    // Completed flags to be stored.
    QFile::setPermissions(TData::databaseFileName(), QFile::ReadOwner | QFile::WriteOwner);
    for (const QString &track : {kTrack2, kTrack3}) {
        QFile::remove(track);
        QVERIFY(QFile::copy(app.filePath(track), track));
    }
    auto screen = openScreen();
    QVERIFY(screen);
    auto *player = dynamic_cast<kit::MultimediaPlayer *>(screen->MediaPlayer1.get());
    QVERIFY(player);
    QCOMPARE(shown(), QStringList());
    QVERIFY(!screen->imgLoaded->isEmpty());
    const QImage first = screen->imgLoaded->image();
    // QTRY_VERIFY waits for the real player to start advancing, since it plays asynchronously.
    QTRY_VERIFY(player->position() > 0);
    QVERIFY(player->length() > 10000);

    act(*screen, QStringLiteral("N"));
    QCOMPARE(shown(), QStringList());
    QCOMPARE(player->fileName(), kTrack3);
    QVERIFY(!screen->imgLoaded->isEmpty());
    QVERIFY(screen->imgLoaded->image() != first);
    QTRY_COMPARE(player->mode(), Mode::Playing);

    act(*screen, QStringLiteral("C"));
    QVERIFY(!screen->isVisible());
    // The stop also takes effect asynchronously. Only the ScreenOrder 1 row is flagged by the
    // Next.
    QTRY_COMPARE(player->mode(), Mode::Stopped);
    QCOMPARE(flags(), QStringLiteral("10"));
    screen.reset();
}

QTEST_MAIN(tst_TrainingSession)
#include "tst_trainingsession.moc"
