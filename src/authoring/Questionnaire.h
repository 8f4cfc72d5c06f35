#pragma once

#include <kit/services/Screen.h>

class QLabel;
class QPushButton;

namespace kit {
class DbRadioGroup;
class DbRichEdit;
} // namespace kit

// The questionnaire: walks the rows of Questions one at a time and saves the yes/no answer of
// each. A saved answer marks the question completed, and the data module turns it into the
// required flag of the question's SOP.
//
// The answer on screen is fldResponse's item index: -1 nothing, 0 Yes, 1 No. It is bound to no
// field; the handlers copy it to and from the question's Response.
//
// Name map: Button1 is "Help"; lblTitle is the current question's heading, fldQuestion its text.
class TfrmQuestionnaire : public kit::Screen
{
    Q_OBJECT

public:
    explicit TfrmQuestionnaire(QWidget *parent = nullptr);

    static constexpr int HelpContext = 20;

    void FormShow();
    void FormClose();
    void btnNextClick();
    void btnPriorClick();
    void btnCloseClick();
    void Button1Click();
    void SetCompleted();

    // Creation order is focus order.
    kit::DbRadioGroup *fldResponse;
    QPushButton *btnNext;
    QPushButton *btnPrior;
    QPushButton *btnClose;
    kit::DbRichEdit *fldQuestion;
    QPushButton *Button1;
    QLabel *lblTitle;

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }

private:
    void showStoredAnswer();
    void showTitle();

    // Set by a handler that closes the window; the close happens once the handler is over.
    bool m_closeRequested = false;
};
