#include "QuestPrompt.h"

#include <kit/widgets/ScreenGeometry.h>

#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

QTextCharFormat arial(double points, bool bold = false)
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Lines of the 12-point text are 18 pixels apart, the height the text was laid out for, so that
// the whole of it fits the view.
QTextBlockFormat aligned(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    format.setLineHeight(18, QTextBlockFormat::FixedHeight);
    return format;
}

} // namespace

TfrmQuestPrompt::TfrmQuestPrompt(QWidget *parent)
    : kit::Screen(parent)
    , btnQuestion(new QPushButton(QStringLiteral("Begin the Questionnaire"), this))
    , disMessage(new QTextEdit(this))
{
    setObjectName(QStringLiteral("frmQuestPrompt"));
    setWindowTitle(QStringLiteral("Questionnaire"));
    setFixedSize(kit::clientSizeOf(QSize(728, 375)));

    disMessage->setObjectName(QStringLiteral("disMessage"));
    disMessage->setReadOnly(true);
    disMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    disMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    disMessage->document()->setDocumentMargin(2);
    buildMessage(disMessage->document());
    disMessage->moveCursor(QTextCursor::Start);
    disMessage->setGeometry(56, 37, 609, 222);

    btnQuestion->setObjectName(QStringLiteral("btnQuestion"));
    btnQuestion->setFont(kit::pixelFont(QStringLiteral("Arial"), 13));
    btnQuestion->setGeometry(245, 283, 231, 37);
    setModalResult(btnQuestion, QDialog::Accepted);

    btnQuestion->setFocus();
}

void TfrmQuestPrompt::buildMessage(QTextDocument *document)
{
    const QString sops = QStringLiteral("SOP") + QChar(0x2019) + QStringLiteral("s");
    const QTextCharFormat text = arial(12);
    const QTextBlockFormat left = aligned(Qt::AlignLeft);

    document->clear();
    QTextCursor cursor(document);
    cursor.setBlockFormat(left);
    cursor.setBlockCharFormat(text);
    cursor.insertText(QStringLiteral("You will now be asked a series of questions to determine "
                                     "what standard operating procedures (")
                          + sops + QStringLiteral(") are needed for your facility."),
                      text);
    cursor.insertBlock(left, text);
    cursor.insertBlock(left, text);
    cursor.insertText(
        QStringLiteral("All facilities should have the following SOPs for food employees to "
                       "follow: Hand washing, Personal hygiene, Bare hand contact, Employee "
                       "illness, Approved food sources, Cleaning and sanitizing, Ware washing, "
                       "and Cross contamination prevention.  This program is designed to "
                       "automatically generate these ")
            + sops
            + QStringLiteral(" for you. Your answers to the questions about how you prepare "
                             "food in your facility will determine the additional operating "
                             "procedures you will need to complete"),
        text);
    cursor.insertBlock(aligned(Qt::AlignHCenter), text);
    cursor.insertBlock(left, text);
    cursor.insertText(QStringLiteral("Click the \""), text);
    cursor.insertText(QStringLiteral("Begin the Questionnaire"), arial(12, true));
    cursor.insertText(QStringLiteral("\" button below to complete the questionnaire now."), text);
    QTextBlockFormat small = left;
    small.setLineHeight(0, QTextBlockFormat::SingleHeight);
    cursor.insertBlock(small, arial(10));
}
