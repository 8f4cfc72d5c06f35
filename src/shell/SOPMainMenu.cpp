#include "SOPMainMenu.h"

#include "SmoothMenu.h"

#include <data/SOPData.h>
#include <kit/services/ErrorGuard.h>
#include <kit/services/Messages.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/widgets/LinkLabel.h>

#include <kit/widgets/ScreenGeometry.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QFont pixelFont(int pixels, bool bold)
{
    return kit::pixelFont(QStringLiteral("Arial"), pixels, bold);
}

// Blanks and control characters off both ends, as a name is judged when the program starts.
QString trimmedName(const QString &text)
{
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
    return Data->tblFacility->fieldByName(QStringLiteral("FacilityName"))->asString();
}

} // namespace

TfrmMainMenu::TfrmMainMenu(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Velmora  "));
    setFont(pixelFont(16, false));
    setProperty("helpContext", HelpContext);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    setCentralWidget(central);

    Label1 = new QLabel(central);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFixedSize(126, 31);
    Label1->installEventFilter(this);

    buildMenu();
    buildStatusBar();

    btnFoodCode = authoringButton(QStringLiteral("Load Food Code"));
    btnFoodCode->setObjectName(QStringLiteral("btnFoodCode"));
    Button1 = authoringButton(QStringLiteral("Load Training Screens"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = authoringButton(QStringLiteral("Define SOP Steps"));
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(btnFoodCode, &QPushButton::clicked, this, &TfrmMainMenu::btnFoodCodeClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmMainMenu::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmMainMenu::Button2Click);

    // The authoring buttons keep their places while hidden, so that they always stand in the
    // same spot: "Load Food Code", "Define SOP Steps", "Load Training Screens".
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(116 - 5, 0, 0, 0);
    buttons->setSpacing(15);
    buttons->addWidget(btnFoodCode, 0, Qt::AlignLeft);
    buttons->addWidget(Button2, 0, Qt::AlignLeft);
    buttons->addWidget(Button1, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(5, 0, 0, 19);
    layout->setSpacing(0);
    layout->addSpacing(205 - 76);
    layout->addLayout(buttons);
    layout->addStretch(1);
    layout->addWidget(Label1, 0, Qt::AlignLeft | Qt::AlignBottom);

    setTabOrder(AdvSmoothMenu1, btnFoodCode);
    setTabOrder(btnFoodCode, Button1);
    setTabOrder(Button1, Button2);

    resize(1029, 594);
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(1037 / 2, 628 / 2));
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
    return QStringLiteral("https://www.velmora.example/");
}

void TfrmMainMenu::buildMenu()
{
    AdvSmoothMenu1 = new SmoothMenu(this);
    AdvSmoothMenu1->setObjectName(QStringLiteral("AdvSmoothMenu1"));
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
    RzStatusBar1->setSizeGripEnabled(false);
    RzStatusBar1->setFixedHeight(19);
    setStatusBar(RzStatusBar1);

    auto *panel = new QWidget(RzStatusBar1);
    Label2 = new QLabel(QStringLiteral("Press F1 for help"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(pixelFont(13, true));

    RzURLLabel1 = new kit::LinkLabel(panel);
    RzURLLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
    QFont linkFont = pixelFont(13, false);
    linkFont.setUnderline(true);
    RzURLLabel1->setFont(linkFont);
    RzURLLabel1->setText(publisherAddress());

    Label3 = new QLabel(QStringLiteral("Version 2.0"), panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(pixelFont(13, true));

    // Left, middle and right of the line, as the three labels stand at 10, 442 and 925.
    auto *line = new QHBoxLayout(panel);
    line->setContentsMargins(10, 0, 10, 0);
    line->addWidget(Label2);
    line->addStretch(1);
    line->addWidget(RzURLLabel1);
    line->addStretch(1);
    line->addWidget(Label3);
    RzStatusBar1->addWidget(panel, 1);
}

QPushButton *TfrmMainMenu::authoringButton(const QString &caption)
{
    auto *button = new QPushButton(caption, centralWidget());
    button->setFixedSize(196, 25);
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    button->hide();
    return button;
}

void TfrmMainMenu::showEvent(QShowEvent *event)
{
    // The start-up screens appear before the main window becomes visible.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        kit::guarded([this] { FormShow(); });
    }
    QMainWindow::showEvent(event);
}

bool TfrmMainMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool inside = Label1->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && inside)
            kit::guarded([this] { Label1Click(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

int TfrmMainMenu::openQuestionCount()
{
    Data->tblOpenQuestions->close();
    Data->tblOpenQuestions->open();
    return Data->tblOpenQuestions->recordCount();
}

void TfrmMainMenu::FormShow()
{
    Data->AuthoringAllowed = true;
    Data->ConnectNexus();
    Data->AppPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();

    if (!trimmedName(facilityName()).isEmpty()) {
        namedFacilityStart();
        return;
    }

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
        if (ItemIndex == 0) {
            kit::ScreenRegistry::show(QStringLiteral("TfrmTrainingSession"));
        } else if (ItemIndex == 1) {
            if (facilityName().isEmpty())
                kit::ScreenRegistry::show(QStringLiteral("TfrmFacilityInfo"));
            if (facilityName().isEmpty()) {
                kit::Messages::instance().showMessage(
                    QStringLiteral("Facility Information is Required, Please reselect and "
                                   "complete the facility information!"));
                return;
            }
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
            close();
            QCoreApplication::quit();
        }
    });
}

void TfrmMainMenu::Label1Click()
{
    if (Data->AuthoringAllowed) {
        Button1->setVisible(Button1->isHidden());
        Button2->setVisible(Button2->isHidden());
        btnFoodCode->setVisible(btnFoodCode->isHidden());
    }
    Data->AuthoringMode = true;
}

void TfrmMainMenu::btnFoodCodeClick()
{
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
