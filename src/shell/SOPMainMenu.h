#pragma once

#include <QMainWindow>
#include <QRect>

class QLabel;
class QPushButton;
class QStatusBar;
class SmoothMenu;

namespace kit {
class LinkLabel;
}

// The main window: the menu of the program's five roads, the status line and the hidden
// authoring switch. It owns no data; it connects the database when it is first shown, runs the
// start-up sequence of screens and opens every other screen by its class name.
//
// Name map: Label1 is the hidden authoring switch (an invisible, clickable area); AdvSmoothMenu1
// is the menu bar; RzStatusBar1 the status line with Label2 ("Press F1 for help"), RzURLLabel1
// (the publisher's web address) and Label3 (the version); btnFoodCode, Button1 and Button2 are
// the authoring buttons "Load Food Code", "Load Training Screens" and "Define SOP Steps".
class TfrmMainMenu : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 10;

    explicit TfrmMainMenu(QWidget *parent = nullptr);
    ~TfrmMainMenu() override;

    // The application's own settings, made once at program start before any window exists.
    static void applyApplicationSettings();

    // The publisher's web address shown in the status line.
    static QString publisherAddress();

    // The start-up: runs once, when the window is first shown, before it becomes visible.
    void FormShow();
    void AdvSmoothMenu1ItemClick(QObject *Sender, int ItemIndex);
    void Label1Click();
    void btnFoodCodeClick();
    void Button1Click();
    void Button2Click();

    QLabel *Label1;
    SmoothMenu *AdvSmoothMenu1;
    QStatusBar *RzStatusBar1;
    QLabel *Label2;
    kit::LinkLabel *RzURLLabel1;
    QLabel *Label3;
    QPushButton *btnFoodCode;
    QPushButton *Button1;
    QPushButton *Button2;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildStatusBar();
    QPushButton *authoringButton(const char *name, const QString &caption, const QRect &design);
    // The start of a facility that is already set up.
    void namedFacilityStart();
    // Reopens tblOpenQuestions so that it counts what other components posted.
    static int openQuestionCount();

    bool m_shown = false;
};
