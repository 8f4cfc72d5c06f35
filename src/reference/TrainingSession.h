#pragma once

#include <kit/services/Screen.h>

#include <memory>

class QListWidget;
class QPushButton;

namespace kit {
class AudioPlayer;
class PictureView;
} // namespace kit

// The introduction: two screens, each a screen shot from the Training table and a narration
// from the folder "Audio" below the working folder, stepped through with Next, Previous and
// Restart. Moving away from a screen flags its Training row Completed; closing flags nothing.
//
// ScreenIndex is the 0-based screen on show: the AudioList item of its narration and, plus 1,
// the ScreenOrder of its Training row. Starting is true only while FormShow loads the first
// screen, so that this load flags nothing; after a failed first load it stays true for the rest
// of the showing.
//
// Name map: imgLoaded shows the screen shot; AudioList holds the narration of each screen;
// MediaPlayer1 plays it, with btnPlay, btnPause and btnStop.
class TfrmTrainingSession : public kit::Screen
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 120;

    explicit TfrmTrainingSession(QWidget *parent = nullptr);
    ~TfrmTrainingSession() override;

    // The narration of an AudioList item, relative to the working folder.
    static QString audioFileName(const QString &item);

    void FormShow();
    void FormClose();
    void btnNextClick();
    void btnPriorClick();
    void btnRestartClick();
    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    void btnCloseClick();
    void SetMediaPlayerFileName();
    void SetScreenShot();

    int screenIndex() const { return ScreenIndex; }
    bool starting() const { return Starting; }

    // Creation order is focus order.
    QPushButton *btnNext;
    QPushButton *btnPrior;
    QPushButton *btnRestart;
    QPushButton *btnClose;
    QPushButton *btnPlay;
    QPushButton *btnPause;
    QPushButton *btnStop;
    std::unique_ptr<kit::AudioPlayer> MediaPlayer1;
    QListWidget *AudioList;   // hidden: the narration of each screen, in screen order
    kit::PictureView *imgLoaded;

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }

private:
    // Stops a narration that is open; with none open there is nothing to stop, and the window
    // must close all the same.
    void stopNarration();

    int ScreenIndex = 0;
    bool Starting = false;
};
