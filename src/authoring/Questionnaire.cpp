#include "Questionnaire.h"

#include <kit/widgets/ScreenGeometry.h>

#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/services/Help.h>
#include <kit/services/Messages.h>
#include <kit/widgets/DbRadioGroup.h>

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

enum Answer { NoAnswer = -1, Yes = 0, No = 1 };

bool boolField(const char *name)
{
    return Data->tblQuestions->fieldByName(QLatin1String(name))->asBoolean();
}

void say(const QString &text)
{
    kit::Messages::instance().showMessage(text);
}

// Made with its items, so that its buttons come first in the focus order.
kit::DbRadioGroup *responseGroup(QWidget *parent)
{
    auto *group = new kit::DbRadioGroup(parent);
    group->setObjectName(QStringLiteral("fldResponse"));
    group->setTitle(QStringLiteral("Response"));
    group->setColumns(2);
    group->setItems({QStringLiteral("Yes"), QStringLiteral("No")});
    // The style's usual margins leave the buttons no room in the group's 46 pixels.
    group->layout()->setContentsMargins(8, 0, 8, 0);
    return group;
}

} // namespace

TfrmQuestionnaire::TfrmQuestionnaire(QWidget *parent)
    : kit::Screen(parent)
    , fldResponse(responseGroup(this))
    , btnNext(
          kit::placedButton(this, "btnNext", QStringLiteral("Next Question"), {633, 185, 146, 25}))
    , btnPrior(kit::placedButton(
          this, "btnPrior", QStringLiteral("Previous Question"), {35, 185, 146, 25}))
    , btnClose(kit::placedButton(
          this, "btnClose", QStringLiteral("Stop and Close Form"), {234, 185, 151, 25}))
    , fldQuestion(new kit::DbRichEdit(this))
    , Button1(kit::placedButton(this, "Button1", QStringLiteral("Help"), {79, 125, 87, 25}))
    , lblTitle(new QLabel(this))
{
    setObjectName(QStringLiteral("frmQuestionnaire"));
    setWindowTitle(QStringLiteral("Questionnaire"));
    setFixedSize(kit::clientSizeOf(QSize(827, 268)));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 13));
    setHelpContext(HelpContext);

    const QFont bold = kit::pixelFont(QStringLiteral("Arial"), 13, true);
    fldResponse->setFont(bold);
    fldResponse->setGeometry(50, 60, 146, 46);

    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(bold);
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setWordWrap(true);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTitle->setGeometry(240, 23, 551, 38);

    fldQuestion->setObjectName(QStringLiteral("fldQuestion"));
    fldQuestion->setReadOnly(true);
    fldQuestion->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fldQuestion->setLineWidth(2);
    QPalette cream = fldQuestion->palette();
    cream.setColor(QPalette::Base, QColor(255, 251, 240));
    fldQuestion->setPalette(cream);
    fldQuestion->setGeometry(240, 65, 516, 95);
    fldQuestion->setDataSource(Data->dsrQuestions);
    fldQuestion->setDataField(QStringLiteral("Question"));

    onClicked(btnNext, [this] {
        const auto closeWhenOver = qScopeGuard([this] {
            if (std::exchange(m_closeRequested, false))
                done(QDialog::Rejected);
        });
        btnNextClick();
    });
    onClicked(btnPrior, [this] { btnPriorClick(); });
    setModalResult(btnClose, QDialog::Accepted);
    onClicked(btnClose, [this] { btnCloseClick(); });
    onClicked(Button1, [this] { Button1Click(); });
    // Enter presses the focused button.
    for (QPushButton *b : {btnNext, btnPrior, btnClose, Button1})
        b->setAutoDefault(true);
}

void TfrmQuestionnaire::FormShow()
{
    kit::Table *questions = Data->tblQuestions;
    // With no question there is no text to edit, and an edit would insert one.
    fldQuestion->setReadOnly(!Data->AuthoringAllowed || questions->isEmpty());

    questions->first();
    int answered = 0;
    while (!questions->eof()) {
        if (!boolField("Completed")) {
            if (answered > 0)
                say(QStringLiteral("The first unanswered question will be displayed!"));
            break;
        }
        questions->next();
        ++answered;
    }
    if (questions->eof() && boolField("Completed")) {
        say(QStringLiteral("Questionnaire has been completed, the first question will be "
                           "displayed!"));
        questions->first();
        fldResponse->setItemIndex(boolField("Response") ? Yes : No);
    }
    showTitle();
}

void TfrmQuestionnaire::SetCompleted()
{
    kit::Table *questions = Data->tblQuestions;
    if (questions->state() == kit::DatasetState::Browse) {
        // Edit on a table without rows would insert one: with no question there is nothing
        // to answer.
        if (questions->isEmpty())
            return;
        questions->edit();
    }
    questions->fieldByName(QStringLiteral("Response"))->setAsBoolean(
        fldResponse->itemIndex() == Yes);
    questions->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
    try {
        questions->post();
    } catch (...) {
        // A database that cannot be written drops the answer it refused (the table browses
        // again). Left on show, the answer would be saved again by the close, be refused again
        // and hold the window open for good; the user picks it again to retry.
        if (!questions->isEditing())
            fldResponse->setItemIndex(NoAnswer);
        throw;
    }
}

void TfrmQuestionnaire::btnNextClick()
{
    kit::Table *questions = Data->tblQuestions;
    if (fldResponse->itemIndex() > NoAnswer)
        SetCompleted();
    questions->next();
    if (questions->eof()) {
        kit::Table *open = Data->tblOpenQuestions;
        open->close();
        open->open();
        if (open->recordCount() < 1) {
            say(QStringLiteral("Questionnaire complete, continue to create SOP!"));
            m_closeRequested = true;
        } else {
            say(QStringLiteral("Questionnaire is NOT complete, all questions must be completed "
                               "prior to creating SOP!"));
            questions->setIndexName(QStringLiteral("QuestionId"));
            questions->findKey({open->fieldByName(QStringLiteral("QuestionID"))->value()});
            questions->setIndexName(QStringLiteral("PrimaryKey"));
        }
    }
    showStoredAnswer();
    showTitle();
}

void TfrmQuestionnaire::btnPriorClick()
{
    Data->tblQuestions->prior();
    showStoredAnswer();
    showTitle();
}

void TfrmQuestionnaire::btnCloseClick()
{
    if (fldResponse->itemIndex() > NoAnswer)
        SetCompleted();
}

void TfrmQuestionnaire::FormClose()
{
    if (fldResponse->itemIndex() > NoAnswer) {
        SetCompleted();
    } else {
        // An edited question text would otherwise wait for whatever moves the table next,
        // or be lost when the program ends.
        Data->tblQuestions->checkBrowseMode();
    }
}

void TfrmQuestionnaire::Button1Click()
{
    kit::Help::instance().showContext(HelpContext);
}

// An answered question shows its stored answer; an open one shows none, so that leaving it
// records nothing the user did not choose.
void TfrmQuestionnaire::showStoredAnswer()
{
    fldResponse->setItemIndex(NoAnswer);
    if (boolField("Completed"))
        fldResponse->setItemIndex(boolField("Response") ? Yes : No);
}

void TfrmQuestionnaire::showTitle()
{
    lblTitle->setText(Data->tblQuestions->fieldByName(QStringLiteral("Title"))->asString());
}
