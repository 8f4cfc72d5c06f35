/*
 * Runs the narrated introduction, in which ScreenIndex picks both an audio file from the hidden
 * AudioList and the tblTrainingScreens rows ranged to ScreenIndex + 1. Every change of step goes
 * through SetMediaPlayerFileName. That method reopens the player on the step's file, marks the
 * Training row still in range Completed (except during FormShow's first step), and then re-ranges
 * the table and shows the new step's picture. Because the flag is set before the re-ranging, it
 * lands on the screen being left. The navigation buttons keep ScreenIndex within the list and show
 * or hide Next and Previous. Both the Close Form button and closing the window stop the narration
 * and cancel the range.
 */
#include "TrainingSession.h"

#include <data/SOPData.h>
#include <kit/media/AudioPlayer.h>
#include <kit/media/AudioPlayers.h>
#include <kit/services/Messages.h>
#include <kit/widgets/PictureFields.h>
#include <kit/widgets/PictureView.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {

enum class Symbol { Play, Pause, Stop };

// A 16 x 16 playback symbol in the given colour.
QPixmap symbolPixmap(Symbol symbol, const QColor &colour)
{
    // The pixmap starts transparent, so only the painted shape shows on the button.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    switch (symbol) {
    case Symbol::Play: {
        // The triangle spans from x 4 to 14 and from y 2 to 14, with its tip at the vertical
        // middle, y 8.
        QPainterPath triangle;
        triangle.moveTo(4, 2);
        triangle.lineTo(14, 8);
        triangle.lineTo(4, 14);
        triangle.closeSubpath();
        p.drawPath(triangle);
        break;
    }
    case Symbol::Pause:
        // There are two bars, each 4 pixels wide, with a 2-pixel gap between them, filling x 3 to
        // 13.
        p.drawRect(QRectF(3, 2, 4, 12));
        p.drawRect(QRectF(9, 2, 4, 12));
        break;
    case Symbol::Stop:
        // The square covers 10 by 10 pixels inside the 16-pixel image.
        p.drawRect(QRectF(3, 3, 10, 10));
        break;
    }
    return pixmap;
}

// The symbol and its second image for the disabled look.
QIcon symbolIcon(Symbol symbol, const QColor &colour)
{
    QIcon icon;
    icon.addPixmap(symbolPixmap(symbol, colour), QIcon::Normal);
    // A grey image is supplied for the disabled state, so QIcon uses it instead of deriving one
    // from the coloured symbol.
    icon.addPixmap(symbolPixmap(symbol, QColor(160, 160, 160)), QIcon::Disabled);
    return icon;
}

QPushButton *playbackButton(const char *name, const QString &text, Symbol symbol,
                            const QColor &colour, int left, QWidget *parent)
{
    // All playback buttons share a row at y 25 and measure 75 by 25; the left edges used are 222,
    // 317 and 412, which are 95 pixels apart.
    QPushButton *b = kit::placedButton(parent, name, text, QRect(left, 25, 75, 25));
    b->setIcon(symbolIcon(symbol, colour));
    b->setIconSize(QSize(16, 16));
    return b;
}

kit::Table *trainingScreens()
{
    return Data->tblTrainingScreens;
}

} // namespace

TfrmTrainingSession::TfrmTrainingSession(QWidget *parent)
    : kit::Screen(parent)
    , btnNext(kit::placedButton(this, "btnNext", QStringLiteral("Next "), {578, 425, 88, 25}))
    , btnPrior(kit::placedButton(this, "btnPrior", QStringLiteral("Previous "), {45, 425, 88, 25}))
    , btnRestart(
          kit::placedButton(this, "btnRestart", QStringLiteral("Restart"), {222, 425, 88, 25}))
    , btnClose(
          kit::placedButton(this, "btnClose", QStringLiteral("Close Form"), {400, 425, 88, 25}))
    , btnPlay(playbackButton(
          "btnPlay", QStringLiteral("Play"), Symbol::Play, QColor(0x1e, 0x7b, 0x34), 222, this))
    , btnPause(playbackButton(
          "btnPause", QStringLiteral("Pause"), Symbol::Pause, QColor(0x1f, 0x4e, 0x8c), 317, this))
    , btnStop(playbackButton(
          "btnStop", QStringLiteral("Stop"), Symbol::Stop, QColor(0xa3, 0x1f, 0x1f), 412, this))
    , MediaPlayer1(kit::AudioPlayers::instance().create())
    , AudioList(new QListWidget(this))
    , imgLoaded(new kit::PictureView(this))
{
    setObjectName(QStringLiteral("frmTrainingSession"));
    setWindowTitle(QStringLiteral("Introduction"));
    setFixedSize(kit::clientSizeOf(QSize(725, 509)));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 13));
    setHelpContext(HelpContext);

    AudioList->setObjectName(QStringLiteral("AudioList"));
    // Index 0 is "Track2.MP3" and index 1 is "Track3.MP3", so the introduction has exactly two
    // steps, 0 and 1.
    AudioList->addItems({QStringLiteral("Track2.MP3"), QStringLiteral("Track3.MP3")});
    // The list only holds file names and is never shown.
    AudioList->hide();

    kit::placed(imgLoaded, "imgLoaded", QRect(47, 62, 627, 350));
    imgLoaded->setFit(kit::PictureView::Fit::Proportional);

    onClicked(btnNext, [this] { btnNextClick(); });
    onClicked(btnPrior, [this] { btnPriorClick(); });
    onClicked(btnRestart, [this] { btnRestartClick(); });
    onClicked(btnPlay, [this] { btnPlayClick(); });
    onClicked(btnPause, [this] { btnPauseClick(); });
    onClicked(btnStop, [this] { btnStopClick(); });
    setModalResult(btnClose, QDialog::Accepted);
    onClicked(btnClose, [this] { btnCloseClick(); });
    // Enter presses the focused button.
    for (QPushButton *b : {btnNext, btnPrior, btnRestart, btnClose, btnPlay, btnPause, btnStop})
        b->setAutoDefault(true);
}

// The player goes first, so that its file is closed while the window still stands.
TfrmTrainingSession::~TfrmTrainingSession()
{
    MediaPlayer1.reset();
}

QString TfrmTrainingSession::audioFileName(const QString &item)
{
    // The path is relative and gets no AppPath in front; "Track3.MP3" becomes "Audio/Track3.MP3".
    return QStringLiteral("Audio/") + item;
}

void TfrmTrainingSession::SetScreenShot()
{
    kit::Table *screens = trainingScreens();
    screens->cancelRange();
    // Step 0 ranges to the rows keyed 1, and step 1 to the rows keyed 2.
    screens->setRange({ScreenIndex + 1});
    kit::PictureFields::show(*imgLoaded, *screens->fieldByName(QStringLiteral("ItemPicture")));
}

void TfrmTrainingSession::SetMediaPlayerFileName()
{
    // The old file is closed before the name changes, and the new one is opened before anything
    // plays it.
    MediaPlayer1->close();
    MediaPlayer1->setFileName(audioFileName(AudioList->item(ScreenIndex)->text()));
    MediaPlayer1->open();
    kit::Table *screens = trainingScreens();
    // Starting keeps the first step of FormShow from marking a row, and an empty range leaves
    // nothing to flag.
    if (!Starting && !screens->isEmpty()) {
        screens->edit();
        screens->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
        try {
            screens->post();
        } catch (...) {
            // Left pending, the flag would be posted again by the range change of the close,
            // fail again there, and hold the window open for good.
            screens->cancel();
            // After the cancel the error still propagates, so the step change stops before the
            // screenshot changes.
            throw;
        }
    }
    SetScreenShot();
}

void TfrmTrainingSession::FormShow()
{
    ScreenIndex = 0;
    Starting = true;
    // Any range left from an earlier session is cleared first.
    trainingScreens()->cancelRange();
    btnPrior->hide();
    SetMediaPlayerFileName();
    // Starting is cleared only after the first file is set, so later step changes mark rows.
    Starting = false;
    MediaPlayer1->play();
}

void TfrmTrainingSession::btnNextClick()
{
    btnPrior->show();
    // With two tracks, count - 1 is 1, so Next does nothing once step 1 is reached.
    if (ScreenIndex >= AudioList->count() - 1)
        return;
    ++ScreenIndex;
    SetMediaPlayerFileName();
    MediaPlayer1->play();
    // Step 1 is the last of the two tracks, so Next is hidden there and focus moves to Close Form.
    if (ScreenIndex == 1) {
        btnNext->hide();
        btnClose->setFocus();
    }
}

void TfrmTrainingSession::btnPriorClick()
{
    // At step 0 there is nothing earlier to go back to, so only the message is shown.
    if (ScreenIndex <= 0) {
        kit::Messages::instance().showMessage(
            QStringLiteral("At Beginning of Training, Press Play or Close Form!"));
        return;
    }
    --ScreenIndex;
    if (ScreenIndex == 0) {
        btnNext->show();
        btnPrior->hide();
    }
    SetMediaPlayerFileName();
    MediaPlayer1->play();
}

void TfrmTrainingSession::btnRestartClick()
{
    ScreenIndex = 0;
    SetMediaPlayerFileName();
    MediaPlayer1->play();
}

void TfrmTrainingSession::btnPlayClick()
{
    MediaPlayer1->play();
}

void TfrmTrainingSession::btnPauseClick()
{
    MediaPlayer1->pause();
}

void TfrmTrainingSession::btnStopClick()
{
    MediaPlayer1->stop();
}

void TfrmTrainingSession::stopNarration()
{
    // Stopping is skipped when the player has no open file.
    if (MediaPlayer1->isOpen())
        MediaPlayer1->stop();
}

void TfrmTrainingSession::btnCloseClick()
{
    stopNarration();
    // Clearing the range leaves the table unranged for the screens that use it next.
    trainingScreens()->cancelRange();
}

void TfrmTrainingSession::FormClose()
{
    stopNarration();
    trainingScreens()->cancelRange();
}
