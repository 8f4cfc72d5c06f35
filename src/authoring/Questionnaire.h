#pragma once

#include <QDialog>

#include <optional>

class MemoRichEdit;
class QLabel;
class QPushButton;
class RadioGroup;

// The questionnaire: walks the rows of Questions one at a time and saves the yes/no answer of
// each. A saved answer marks the question completed, and the data module turns it into the
// required flag of the question's SOP.
//
// The answer on screen is fldResponse's item index: -1 nothing, 0 Yes, 1 No. It is bound to no
// field; the handlers copy it to and from the question's Response.
class TfrmQuestionnaire : public QDialog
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
    RadioGroup *fldResponse;
    QPushButton *btnNext;
    QPushButton *btnPrior;
    QPushButton *btnClose;
    MemoRichEdit *fldQuestion;
    QPushButton *Button1;
    QLabel *lblTitle;

    // Every close runs FormClose first; a failing FormClose keeps the window open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Runs a button's handler the way the message loop does: errors are reported, and a modal
    // result set by the button or by the handler closes the window once the handler is over.
    void click(void (TfrmQuestionnaire::*handler)(), std::optional<int> modalResult);
    void showStoredAnswer();
    void showTitle();

    std::optional<int> m_modalResult;
};
