#pragma once

#include <kit/services/Screen.h>

class QPushButton;
class QTextDocument;
class QTextEdit;

// The introduction to the questionnaire: a fixed text naming the SOPs every facility has, and
// one button that closes it with OK. Closing it in any other way gives Cancel.
//
// Name map: disMessage is the prompt's text, btnQuestion "Begin the Questionnaire".
class TfrmQuestPrompt : public kit::Screen
{
    Q_OBJECT

public:
    explicit TfrmQuestPrompt(QWidget *parent = nullptr);

    // The prompt text as the screen shows it.
    static void buildMessage(QTextDocument *document);

    // Creation order is focus order.
    QPushButton *btnQuestion;
    QTextEdit *disMessage;
};
