#include "SOPCreatedBy.h"

#include <data/SOPData.h>
#include <kit/widgets/DbDatePicker.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QLabel>
#include <QPushButton>

namespace {

// Each name with its date on one line: a caption, the name, a caption, the date.
constexpr int kNameLeft = 120;
constexpr int kNameWidth = 300;
constexpr int kDateCaptionLeft = 436;
constexpr int kDateLeft = 540;
constexpr int kDateWidth = 122;
constexpr int kFieldHeight = 26;

QLabel *caption(const char *name, const QString &text, int top, int left, QWidget *parent)
{
    auto *label = kit::placed(new QLabel(text, parent), name,
                              {left, top, kNameLeft - 24, kFieldHeight});
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

kit::DbLineEdit *nameEdit(const char *name, const QString &field, int top, QWidget *parent)
{
    auto *edit = kit::placed(new kit::DbLineEdit(parent), name,
                             {kNameLeft, top, kNameWidth, kFieldHeight});
    edit->bind(Data->dsrSOPListing, field);
    return edit;
}

kit::DbDatePicker *datePicker(const char *name, const QString &field, int top, QWidget *parent)
{
    auto *picker = kit::placed(new kit::DbDatePicker(parent), name,
                               {kDateLeft, top, kDateWidth, kFieldHeight});
    picker->bind(Data->dsrSOPListing, field);
    return picker;
}

} // namespace

TfrmCreatedBy::TfrmCreatedBy(QWidget *parent)
    : kit::Screen(parent)
{
    setObjectName(QStringLiteral("frmCreatedBy"));
    setWindowTitle(QStringLiteral("SOP Information"));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 16));
    setHelpContext(HelpContext);

    Label1 = caption("Label1", QStringLiteral("Created By"), 40, 16, this);
    fldCreatedBy = nameEdit("fldCreatedBy", QStringLiteral("CreatedBy"), 40, this);
    Label2 = caption("Label2", QStringLiteral("Date Created"), 40, kDateCaptionLeft, this);
    fldCrateDate = datePicker("fldCrateDate", QStringLiteral("CreateDate"), 40, this);
    Label3 = caption("Label3", QStringLiteral("Revised By"), 100, 16, this);
    wwDBEdit1 = nameEdit("wwDBEdit1", QStringLiteral("RevisedBy"), 100, this);
    Label4 = caption("Label4", QStringLiteral("Date Revised"), 100, kDateCaptionLeft, this);
    wwDBDateTimePicker1 = datePicker("wwDBDateTimePicker1", QStringLiteral("RevisedDate"), 100,
                                     this);
    btnNext = kit::placedButton(
        this, "btnNext", QStringLiteral("Continue To Next Step"), {442, 176, 220, 40});
    Button1 = kit::placedButton(
        this, "Button1", QStringLiteral("Return to SOP Listing"), {16, 176, 220, 40});

    Label1->setBuddy(fldCreatedBy);
    Label2->setBuddy(fldCrateDate);
    Label3->setBuddy(wwDBEdit1);
    Label4->setBuddy(wwDBDateTimePicker1);

    setModalResult(btnNext, QDialog::Accepted);
    // Cancel is the null result, so the button closes the window itself.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(kit::clientSizeOf(QSize(686, 284)));
    fldCreatedBy->setFocus();
}

TfrmCreatedBy::~TfrmCreatedBy() = default;

void TfrmCreatedBy::done(int result)
{
    for (kit::DbDatePicker *picker : {fldCrateDate, wwDBDateTimePicker1}) {
        // updateRecord() reports the text it cannot write.
        if (picker->isModified() && !picker->updateRecord()) {
            setResult(0);
            picker->setFocus();
            picker->selectAll();
            return;
        }
    }
    kit::Screen::done(result);
}

void TfrmCreatedBy::FormClose()
{
    kit::Table *list = Data->tblSOPListing;
    if (list->state() != kit::DatasetState::Browse)
        list->post();
}
