/*
 * Builds the main window: a five-item menu bar, a status line with a help hint, a link and a
 * version, and three hidden authoring buttons that a click on Label1 reveals. The first
 * non-spontaneous show runs FormShow, which connects the database, sets the program path and opens
 * start-up screens by registry name. A facility without a name gets the introduction, any open
 * questionnaire and the facility details; a named one gets only the questionnaire, and only while
 * questions remain. Menu clicks go through AdvSmoothMenu1ItemClick, whose index picks the screen.
 */
#include "SOPMainMenu.h"

#include "SmoothMenu.h"

#include <data/SOPData.h>
#include <kit/services/ErrorGuard.h>
#include <kit/services/Help.h>
#include <kit/services/Messages.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/widgets/LinkLabel.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {

// The status line is fixed at this height, and statusLabel centres each label in it: a label 15
// pixels high sits at top (19 - 15) / 2 = 2.
constexpr int StatusLineHeight = 19;

// A label of the status line at its design left, as high as its text, centred in the line.
template<typename L>
L *statusLabel(L *label, const char *name, int left)
{
    label->setObjectName(QLatin1String(name));
    const QSize size = label->sizeHint();
    // The labels are plain children of the status bar at fixed left edges rather than widgets
    // added to it, so the bar does not lay them out.
    label->setGeometry(QRect(QPoint(left, (StatusLineHeight - size.height()) / 2), size));
    return label;
}

// Blanks and control characters off both ends, as a name is judged when the program starts.
QString trimmedName(const QString &text)
{
    // Every character at or below the space is cut from both ends, whether blank, tab or line end.
    // A tab, two blanks, Deli and a line end give Deli; a name of blanks only gives an empty
    // string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) <= QChar(u' '))
        ++begin;
    while (end > begin && text.at(end - 1) <= QChar(u' '))
        --end;
    return text.mid(begin, end - begin);
}

QString facilityName()
{
    // The stored name, untrimmed. FormShow passes it through trimmedName before judging it.
    return Data->tblFacility->fieldByName(QStringLiteral("FacilityName"))->asString();
}

} // namespace

TfrmMainMenu::TfrmMainMenu(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Velmora  "));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 16));
    setProperty(kit::Help::ContextProperty, HelpContext);

    // The menu bar and the status line span the window at its top and bottom; the other
    // controls stand at their design places in the window's client area.
    Label1 = kit::placed(new QLabel(this), "Label1", {5, 525, 126, 31});
    // The filter turns a release of the left button inside Label1 into Label1Click, which is the
    // hidden authoring switch.
    Label1->installEventFilter(this);

    buildMenu();
    buildStatusBar();

    // Stacked on screen as "Load Food Code", "Define SOP Steps", "Load Training Screens".
    btnFoodCode
        = authoringButton("btnFoodCode", QStringLiteral("Load Food Code"), {116, 205, 196, 25});
    // Qt's default focus order is creation order, so Tab goes Load Food Code, Load Training
    // Screens, Define SOP Steps, which is not their order on screen.
    Button1
        = authoringButton("Button1", QStringLiteral("Load Training Screens"), {121, 285, 196, 25});
    Button2 = authoringButton("Button2", QStringLiteral("Define SOP Steps"), {116, 245, 196, 25});
    connect(btnFoodCode, &QPushButton::clicked, this, &TfrmMainMenu::btnFoodCodeClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmMainMenu::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmMainMenu::Button2Click);

    // The window is centred by its outer design size of 1037 by 628, so its top left is the
    // available area's centre less (518, 314). Without a primary screen it keeps the placement the
    // system gives it.
    const QSize outer(1037, 628);
    resize(kit::clientSizeOf(outer));
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
}

TfrmMainMenu::~TfrmMainMenu() = default;

void TfrmMainMenu::applyApplicationSettings()
{
    // The title of the task-bar button and of plain messages. No display name of its own:
    // the window system would append it to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Velmora"));
}

QString TfrmMainMenu::publisherAddress()
{
    // The address shown as the status line's link text.
    return QStringLiteral("https://www.velmora.example/");
}

void TfrmMainMenu::buildMenu()
{
    AdvSmoothMenu1 = new SmoothMenu(this);
    AdvSmoothMenu1->setObjectName(QStringLiteral("AdvSmoothMenu1"));
    // The item indexes 0 to 4 are the ones AdvSmoothMenu1ItemClick branches on. Adding or moving
    // an item here changes which screen each click opens.
    AdvSmoothMenu1->addItem(
        QStringLiteral("Introduction"),
        QStringLiteral("Click the Introduction tab to review the Active Managerial Control and "
                       "Standard Operating Procedure presentation."));
    AdvSmoothMenu1->addItem(
        QStringLiteral("Custom SOP Designer"),
        QStringLiteral("Click the Custom SOP Designer tab to start creating your Standard "
                       "Operating Procedures (SOP's), to edit your existing SOP's, or to finish "
                       "your SOP's."));
    AdvSmoothMenu1->addItem(
        QStringLiteral("Contact Information"),
        QStringLiteral("Click the Contact Information tab to contact your Local County Health "
                       "Department or the Brennick Department of Agriculture.  "));
    AdvSmoothMenu1->addItem(
        QStringLiteral("Resources"),
        QStringLiteral("Click the \"Additional Resources\" tab for a list of all available help "
                       "files and forms."));
    AdvSmoothMenu1->addItem(
        QStringLiteral("Exit"),
        QStringLiteral("Click the Exit tab to exit the Velmora.  Your work will be saved when "
                       "you exit the program.  "));
    AdvSmoothMenu1->setSelectedIndex(0);
    setMenuWidget(AdvSmoothMenu1);
    connect(AdvSmoothMenu1, &SmoothMenu::itemClicked, this,
            [this](int index) { AdvSmoothMenu1ItemClick(AdvSmoothMenu1, index); });
}

void TfrmMainMenu::buildStatusBar()
{
    RzStatusBar1 = new QStatusBar(this);
    RzStatusBar1->setObjectName(QStringLiteral("RzStatusBar1"));
    // With no size grip and a fixed height, the line stays at StatusLineHeight, the height
    // statusLabel centres in.
    RzStatusBar1->setSizeGripEnabled(false);
    RzStatusBar1->setFixedHeight(StatusLineHeight);
    setStatusBar(RzStatusBar1);

    Label2 = new QLabel(QStringLiteral("Press F1 for help"), RzStatusBar1);
    Label2->setFont(kit::pixelFont(QStringLiteral("Arial"), 13, true));
    statusLabel(Label2, "Label2", 10);

    RzURLLabel1 = new kit::LinkLabel(RzStatusBar1);
    QFont linkFont = kit::pixelFont(QStringLiteral("Arial"), 13);
    linkFont.setUnderline(true);
    RzURLLabel1->setFont(linkFont);
    RzURLLabel1->setText(publisherAddress());
    statusLabel(RzURLLabel1, "RzURLLabel1", 442);

    Label3 = new QLabel(QStringLiteral("Version 2.0"), RzStatusBar1);
    Label3->setFont(kit::pixelFont(QStringLiteral("Arial"), 13, true));
    statusLabel(Label3, "Label3", 925);
}

QPushButton *TfrmMainMenu::authoringButton(const char *name,
                                           const QString &caption,
                                           const QRect &design)
{
    QPushButton *button = kit::placedButton(this, name, caption, design);
    // The button stays hidden until Label1Click shows it, and that happens only while
    // Data->AuthoringAllowed is set.
    button->hide();
    return button;
}

void TfrmMainMenu::showEvent(QShowEvent *event)
{
    // The start-up screens appear before the main window becomes visible.
    if (!m_shown && !event->spontaneous()) {
        // m_shown makes the start-up sequence run once, and spontaneous shows from the window
        // system, such as restoring a minimised window, never trigger it. guarded keeps an error
        // in FormShow from stopping the window's own show.
        m_shown = true;
        kit::guarded([this] { FormShow(); });
    }
    QMainWindow::showEvent(event);
}

bool TfrmMainMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Every mouse release on Label1 is consumed, whatever the button or place. Only a left
        // release still inside the label counts as a click, so pressing and dragging off it does
        // nothing.
        const bool inside = Label1->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && inside)
            kit::guarded([this] { Label1Click(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

int TfrmMainMenu::openQuestionCount()
{
    // Closing and reopening reloads the table, so questions answered in a screen that has just
    // closed are no longer counted.
    Data->tblOpenQuestions->close();
    Data->tblOpenQuestions->open();
    return Data->tblOpenQuestions->recordCount();
}

void TfrmMainMenu::FormShow()
{
    // AuthoringAllowed is set first, so the hidden switch works from the first show. AppPath ends
    // in the native separator, so file names can be appended to it directly.
    Data->AuthoringAllowed = true;
    Data->ConnectNexus();
    Data->AppPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();

    // A name made only of blanks or control characters counts as empty and starts the first-run
    // sequence. Any other name skips the introduction and the facility screen.
    if (!trimmedName(facilityName()).isEmpty()) {
        namedFacilityStart();
        return;
    }

    // First run, in this order: the introduction, then the questionnaire prompt and the
    // questionnaire while any question is open, then the facility details.
    kit::ScreenRegistry::show(QStringLiteral("TfrmTrainingSession"));
    if (openQuestionCount() > 0) {
        kit::ScreenRegistry::show(QStringLiteral("TfrmQuestPrompt"));
        kit::ScreenRegistry::show(QStringLiteral("TfrmQuestionnaire"));
    }
    kit::ScreenRegistry::show(QStringLiteral("TfrmFacilityInfo"));
}

void TfrmMainMenu::namedFacilityStart()
{
    // A facility that is set up goes straight to the menu once every question is answered.
    // While questions are still open, the prompt announces the questionnaire and the
    // questionnaire follows, as on the first run: the SOP list stays closed until it is done.
    if (openQuestionCount() > 0) {
        kit::ScreenRegistry::show(QStringLiteral("TfrmQuestPrompt"));
        kit::ScreenRegistry::show(QStringLiteral("TfrmQuestionnaire"));
    }
}

void TfrmMainMenu::AdvSmoothMenu1ItemClick(QObject *Sender, int ItemIndex)
{
    Q_UNUSED(Sender)
    kit::guarded([this, ItemIndex] {
        // Each branch opens one screen by its registry name. An index outside 0 to 4 matches no
        // branch and does nothing.
        if (ItemIndex == 0) {
            kit::ScreenRegistry::show(QStringLiteral("TfrmTrainingSession"));
        } else if (ItemIndex == 1) {
            // Without a name, the facility screen is offered once. The name is read again
            // afterwards, since that screen may have stored one, and a name that is still empty
            // ends the click with a message.
            if (facilityName().isEmpty())
                kit::ScreenRegistry::show(QStringLiteral("TfrmFacilityInfo"));
            if (facilityName().isEmpty()) {
                kit::Messages::instance().showMessage(
                    QStringLiteral("Facility Information is Required, Please reselect and "
                                   "complete the facility information!"));
                return;
            }
            // With every question answered, the SOP screen opens at once. Otherwise the user is
            // sent through the questionnaire and the count is taken again, so the SOP screen opens
            // only if that visit answered them all.
            if (openQuestionCount() == 0) {
                kit::ScreenRegistry::show(QStringLiteral("TfrmVelmora"));
                return;
            }
            kit::Messages::instance().showMessage(
                QStringLiteral("Questionnaire is NOT complete, all questions must be completed "
                               "prior to creating SOP!"));
            kit::ScreenRegistry::show(QStringLiteral("TfrmQuestionnaire"));
            if (openQuestionCount() == 0)
                kit::ScreenRegistry::show(QStringLiteral("TfrmVelmora"));
        } else if (ItemIndex == 2) {
            kit::ScreenRegistry::show(QStringLiteral("TfrmContactInformation"));
        } else if (ItemIndex == 3) {
            kit::ScreenRegistry::show(QStringLiteral("TfrmHelpResources"));
        } else if (ItemIndex == 4) {
            // quit ends the event loop even if another top-level window is still open.
            close();
            QCoreApplication::quit();
        }
    });
}

void TfrmMainMenu::Label1Click()
{
    // AuthoringAllowed gates only the buttons: each click flips each of the three between shown
    // and hidden. AuthoringMode is set on every click, including one that hides them. The contact
    // screen resets AuthoringMode when it closes, so one click opens it writable once.
    if (Data->AuthoringAllowed) {
        Button1->setVisible(Button1->isHidden());
        Button2->setVisible(Button2->isHidden());
        btnFoodCode->setVisible(btnFoodCode->isHidden());
    }
    Data->AuthoringMode = true;
}

void TfrmMainMenu::btnFoodCodeClick()
{
    // The three authoring screens open through guarded, like the menu's screens, so an error while
    // opening one stays inside the click.
    kit::guarded([] { kit::ScreenRegistry::show(QStringLiteral("TfrmFoodLaw")); });
}

void TfrmMainMenu::Button1Click()
{
    kit::guarded([] { kit::ScreenRegistry::show(QStringLiteral("TfrmLoadTraining")); });
}

void TfrmMainMenu::Button2Click()
{
    kit::guarded([] { kit::ScreenRegistry::show(QStringLiteral("TfrmDefineSOPSteps")); });
}
