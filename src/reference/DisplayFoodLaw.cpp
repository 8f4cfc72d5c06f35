#include "DisplayFoodLaw.h"

#include "FoodCodeReport.h"

#include <data/SOPData.h>
#include <kit/db/DataSource.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/services/Messages.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// A small printer: paper going in at the top, the body, the printed sheet in front.
QPixmap printerPixmap(const QColor &ink, const QColor &body, const QColor &paper)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1));
    p.setBrush(paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    QPainterPath housing;
    housing.addRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    p.setBrush(body);
    p.drawPath(housing);
    p.setBrush(paper);
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
    p.setPen(QPen(ink.lighter(150), 1));
    p.drawLine(QPointF(5, 11.5), QPointF(11, 11.5));
    p.drawLine(QPointF(5, 13), QPointF(9, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    p.drawEllipse(QPointF(12.5, 7.5), 0.9, 0.9);
    return pixmap;
}

} // namespace

TfrmDisplayFoodLaw::TfrmDisplayFoodLaw(QWidget *parent)
    : kit::Screen(parent)
    , fldFoodCode(kit::placed(new kit::DbRichEdit(this), "fldFoodCode", {17, 41, 741, 391}))
    , btnPriorFoodCode(kit::placedButton(
          this, "btnPriorFoodCode", QStringLiteral("Prior Food Code"), {25, 448, 138, 23}))
    , btnNextFoodCode(kit::placedButton(
          this, "btnNextFoodCode", QStringLiteral("Next Food Code"), {621, 448, 138, 23}))
    , btnClose(
          kit::placedButton(this, "btnClose", QStringLiteral("Close Form"), {323, 448, 138, 23}))
    , btnPrintFoodCode(kit::placedButton(
          this, "btnPrintFoodCode", QStringLiteral("Print Food Code"), {599, 9, 156, 25}))
    , Label1(kit::placed(
          new QLabel(QStringLiteral("Food Code Requiring SOP"), this), "Label1", {22, 17, 446, 20}))
    , ppFoodCode(std::make_unique<FoodCodeReport>())
{
    setObjectName(QStringLiteral("frmDisplayFoodLaw"));
    setWindowTitle(QStringLiteral("Display SOP Food Code"));
    setFixedSize(kit::clientSizeOf(QSize(781, 522)));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 16));
    setHelpContext(HelpContext);

    QFont heading = kit::pixelFont(QStringLiteral("Arial"), 16, true);
    heading.setItalic(true);
    Label1->setFont(heading);

    fldFoodCode->setReadOnly(true);
    fldFoodCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fldFoodCode->setDataSource(Data->dsrFoodCode);
    fldFoodCode->setDataField(QStringLiteral("FoodLaw"));
    // A text is read from its beginning: the editor leaves its cursor, and so its view, at
    // the end of a text it loads.
    connect(Data->dsrFoodCode, &kit::DataSource::recordChanged, fldFoodCode,
            [this] { fldFoodCode->moveCursor(QTextCursor::Start); });

    btnPrintFoodCode->setIcon(printerIcon());

    onClicked(btnPriorFoodCode, [this] { btnPriorFoodCodeClick(); });
    onClicked(btnNextFoodCode, [this] { btnNextFoodCodeClick(); });
    setModalResult(btnClose, QDialog::Accepted);
    onClicked(btnPrintFoodCode, [this] { BitBtn1Click(); });
    // Enter presses the focused button.
    for (QPushButton *b : {btnPriorFoodCode, btnNextFoodCode, btnClose, btnPrintFoodCode})
        b->setAutoDefault(true);
}

TfrmDisplayFoodLaw::~TfrmDisplayFoodLaw() = default;

QIcon TfrmDisplayFoodLaw::printerIcon()
{
    QIcon icon;
    icon.addPixmap(printerPixmap(QColor(40, 40, 40), QColor(150, 150, 160), Qt::white),
                   QIcon::Normal);
    icon.addPixmap(printerPixmap(QColor(150, 150, 150), QColor(210, 210, 210),
                                 QColor(240, 240, 240)),
                   QIcon::Disabled);
    return icon;
}

void TfrmDisplayFoodLaw::FormShow()
{
    fldFoodCode->moveCursor(QTextCursor::Start);
    btnNextFoodCode->hide();
    btnPriorFoodCode->hide();
    if (Data->tblFoodCode->recordCount() > 1) {
        btnNextFoodCode->show();
        btnPriorFoodCode->show();
    }
}

void TfrmDisplayFoodLaw::btnPriorFoodCodeClick()
{
    Data->tblFoodCode->prior();
}

void TfrmDisplayFoodLaw::btnNextFoodCodeClick()
{
    Data->tblFoodCode->next();
    if (Data->tblFoodCode->eof())
        kit::Messages::instance().showMessage(QStringLiteral(
            "No More Food Code for current SOP, Close Form to continue designing SOP!"));
}

void TfrmDisplayFoodLaw::BitBtn1Click()
{
    // The report walks every row of the range; the text being read stays on show.
    kit::Table *foodCode = Data->tblFoodCode;
    const int reading = foodCode->currentRow();
    ppFoodCode->print(this);
    if (reading >= 0 && reading < foodCode->rowCount())
        foodCode->setCurrentRow(reading);
}

void TfrmDisplayFoodLaw::FormClose()
{
    Data->tblFoodCode->cancelRange();
}
