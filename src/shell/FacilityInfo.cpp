#include "FacilityInfo.h"

#include <data/SOPData.h>
#include <kit/db/DbError.h>
#include <kit/rtf/RtfText.h>
#include <kit/services/ErrorGuard.h>
#include <kit/services/Messages.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/DbNumericEdit.h>
#include <kit/widgets/FontList.h>
#include <kit/widgets/PictureFields.h>
#include <kit/widgets/PictureView.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

QLabel *caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// A label above its control, as one cell of the form.
QVBoxLayout *stacked(const QString &text, QWidget *control)
{
    auto *cell = new QVBoxLayout;
    cell->setSpacing(2);
    cell->addWidget(caption(text, control));
    cell->addWidget(control);
    return cell;
}

// The size in whole points that a stored font size gives, a half going to the even neighbour;
// none for an empty size, which leaves each text its own sizes.
std::optional<int> wholePoints(const kit::Field &fontSize)
{
    if (fontSize.isNull())
        return std::nullopt;
    return int(std::nearbyint(fontSize.asFloat()));
}

} // namespace

TfrmFacilityInfo::TfrmFacilityInfo(QWidget *parent)
    : kit::Screen(parent)
{
    setObjectName(QStringLiteral("frmFacilityInfo"));
    setWindowTitle(QStringLiteral("Facility Information"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    setHelpContext(HelpContext);

    fldName = boundEdit("fldName", QStringLiteral("FacilityName"), 406);
    fldAddress = boundEdit("fldAddress", QStringLiteral("Address"), 406);
    fldAddress2 = boundEdit("fldAddress2", QStringLiteral("Address2"), 406);
    fldCity = boundEdit("fldCity", QStringLiteral("City"), 131);
    fldState = boundEdit("fldState", QStringLiteral("State"), 36);
    fldZip = boundEdit("fldZip", QStringLiteral("ZipCode"), 101);
    fldPhone = boundEdit("fldPhone", QStringLiteral("Phone"), 101);
    fldFax = boundEdit("fldFax", QStringLiteral("FaxNumber"), 111);
    fldCounty = boundEdit("fldCounty", QStringLiteral("County"), 136);
    fldWebSite = boundEdit("fldWebSite", QStringLiteral("WebSite"), 300);
    fldTypeofFacility = boundEdit("fldTypeofFacility", QStringLiteral("FacilityType"), 260);

    imgLoaded = new kit::PictureView(this);
    imgLoaded->setObjectName(QStringLiteral("imgLoaded"));
    imgLoaded->setFit(kit::PictureView::Fit::Proportional);
    imgLoaded->setCursor(Qt::ArrowCursor);
    imgLoaded->setFixedSize(102, 87);

    fldFontType = new kit::FontList(this);
    fldFontType->setObjectName(QStringLiteral("fldFontType"));
    fldFontType->setFixedWidth(186);
    // Where Arial itself is not installed, the family that the system shows for it.
    if (!fldFontType->selectByName(QStringLiteral("Arial")))
        fldFontType->selectByName(QFontInfo(QFont(QStringLiteral("Arial"))).family());

    fldFontSize = new kit::DbNumericEdit(this);
    fldFontSize->setObjectName(QStringLiteral("fldFontSize"));
    fldFontSize->setRange(6, 30);
    fldFontSize->bind(Data->dsrFacility, QStringLiteral("FontSize"));
    fldFontSize->setFixedWidth(48);

    btnClose = new QPushButton(QStringLiteral("Cancel && Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnSave = new QPushButton(QStringLiteral("Save && Close"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClearImage = new QPushButton(QStringLiteral("Clear Image"), this);
    btnClearImage->setObjectName(QStringLiteral("btnClearImage"));
    btnLoadImage = new QPushButton(QStringLiteral("Load Image"), this);
    btnLoadImage->setObjectName(QStringLiteral("btnLoadImage"));
    for (QPushButton *b : {btnClose, btnSave})
        b->setMinimumSize(106, 25);
    for (QPushButton *b : {btnClearImage, btnLoadImage})
        b->setMinimumSize(102, 25);
    for (QPushButton *b : {btnClose, btnSave, btnClearImage, btnLoadImage})
        b->setAutoDefault(false);

    setModalResult(btnSave, QDialog::Accepted);
    onClicked(btnSave, [this] { btnSaveClick(); });
    // Cancel is the null result, so the button closes the window itself, also after an error.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        kit::guarded([this] { btnCloseClick(); });
        reject();
    });
    onClicked(btnLoadImage, [this] { btnLoadImageClick(); });
    onClicked(btnClearImage, [this] { btnClearImageClick(); });

    buildLayout();

    QWidget *order[] = {fldName,      fldAddress, fldAddress2, fldCity,   fldState,
                        fldZip,       fldPhone,   fldFax,      fldCounty, fldWebSite,
                        fldTypeofFacility, fldFontType, fldFontSize, btnClose, btnSave,
                        btnClearImage, btnLoadImage};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    resize(597, 445);
}

TfrmFacilityInfo::~TfrmFacilityInfo() = default;

kit::DbLineEdit *TfrmFacilityInfo::boundEdit(const char *name, const QString &field, int width)
{
    auto *edit = new kit::DbLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->bind(Data->dsrFacility, field);
    // The short fields keep their width; the long ones may grow with the window.
    if (width < 200)
        edit->setFixedWidth(width);
    else
        edit->setMinimumWidth(width);
    return edit;
}

void TfrmFacilityInfo::buildLayout()
{
    // Left: the address block; right: the logo between its two buttons.
    auto *cityRow = new QHBoxLayout;
    cityRow->setSpacing(0);
    cityRow->addLayout(stacked(QStringLiteral("City"), fldCity));
    cityRow->addSpacing(16);
    cityRow->addLayout(stacked(QStringLiteral("State"), fldState));
    cityRow->addSpacing(25);
    cityRow->addLayout(stacked(QStringLiteral("Zip"), fldZip));
    cityRow->addStretch(1);

    auto *phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(0);
    phoneRow->addLayout(stacked(QStringLiteral("Phone"), fldPhone));
    phoneRow->addSpacing(31);
    phoneRow->addLayout(stacked(QStringLiteral("Fax"), fldFax));
    phoneRow->addSpacing(15);
    phoneRow->addLayout(stacked(QStringLiteral("County"), fldCounty));
    phoneRow->addStretch(1);

    auto *address = new QVBoxLayout;
    address->setSpacing(6);
    address->addLayout(stacked(QStringLiteral("Name"), fldName));
    address->addLayout(stacked(QStringLiteral("Address"), fldAddress));
    address->addLayout(stacked(QStringLiteral("Address"), fldAddress2));
    address->addSpacing(5);
    address->addLayout(cityRow);
    address->addSpacing(3);
    address->addLayout(phoneRow);

    auto *logo = new QVBoxLayout;
    logo->setSpacing(6);
    logo->addSpacing(7);
    logo->addWidget(btnLoadImage);
    logo->addWidget(imgLoaded, 0, Qt::AlignHCenter);
    logo->addWidget(btnClearImage);
    logo->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(32);
    top->addLayout(address, 1);
    top->addLayout(logo);

    auto *web = new QHBoxLayout;
    web->addWidget(caption(QStringLiteral("Email"), fldWebSite));
    web->addSpacing(2);
    web->addWidget(fldWebSite, 1);

    auto *type = new QHBoxLayout;
    type->addWidget(caption(QStringLiteral("Facility Type"), fldTypeofFacility));
    type->addSpacing(2);
    type->addWidget(fldTypeofFacility, 1);

    auto *font = new QHBoxLayout;
    font->setSpacing(3);
    font->addWidget(caption(QStringLiteral("Default Font"), fldFontType));
    font->addSpacing(21);
    font->addWidget(fldFontType);
    font->addSpacing(14);
    font->addWidget(caption(QStringLiteral("Font Size"), fldFontSize));
    font->addWidget(fldFontSize);
    font->addStretch(1);

    auto *lower = new QVBoxLayout;
    lower->setContentsMargins(0, 0, 82, 0);
    lower->setSpacing(16);
    lower->addLayout(web);
    lower->addLayout(type);
    lower->addLayout(font);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(15, 0, 49, 0);
    buttons->addWidget(btnClose);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(35, 12, 22, 30);
    form->setSpacing(17);
    form->addLayout(top);
    form->addLayout(lower);
    form->addStretch(1);
    form->addLayout(buttons);
}

void TfrmFacilityInfo::FormShow()
{
    kit::Table *facility = Data->tblFacility;
    kit::PictureFields::show(*imgLoaded, *facility->fieldByName(QStringLiteral("FacilityLogo")));
    const QString systemFont = facility->fieldByName(QStringLiteral("SystemFont"))->asString();
    if (!systemFont.trimmed().isEmpty())
        fldFontType->selectByName(systemFont);
}

void TfrmFacilityInfo::btnSaveClick()
{
    // What is typed into the focused edit belongs to the save.
    if (auto *edit = qobject_cast<kit::DbLineEdit *>(focusWidget()))
        edit->updateRecord();

    kit::Table *facility = Data->tblFacility;
    kit::Field *systemFont = facility->fieldByName(QStringLiteral("SystemFont"));
    kit::Field *fontSize = facility->fieldByName(QStringLiteral("FontSize"));
    const QString chosen = fldFontType->selectedName();

    const QVariant previousSize = fontSize->oldValue();
    const bool unchanged = systemFont->asString() == chosen
                           && facility->state() == kit::DatasetState::Edit
                           && !previousSize.isNull()
                           && fontSize->asFloat() == previousSize.toDouble();
    if (!unchanged) {
        // Each text is posted on its own; over a large catalogue that takes a moment.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        if (facility->state() == kit::DatasetState::Browse)
            facility->edit();
        systemFont->setAsString(chosen);
        if (refontTexts(Data->tblHelpFile, QStringLiteral("HelpTopic"),
                        QStringLiteral("An Error Has Occured Saving Help Topic."))
            && refontTexts(Data->tblSOPData, QStringLiteral("Result"),
                           QStringLiteral("An Error Has Occured Saving SOP Data Topic."))) {
            refontTexts(Data->tblFoodCode, QStringLiteral("PrintVerbiage"),
                        QStringLiteral("An Error Has Occured Saving Food Data Topic."));
        }
    }

    if (facility->state() != kit::DatasetState::Browse) {
        try {
            facility->post();
        } catch (const std::exception &) {
            kit::Messages::instance().showMessage(
                QStringLiteral("An Error Has Occured Saving Facility Information."));
            facility->cancel();
        }
    }
}

bool TfrmFacilityInfo::refontTexts(kit::Table *table, const QString &memoField,
                                   const QString &failure)
{
    kit::Table *facility = Data->tblFacility;
    const QString face = facility->fieldByName(QStringLiteral("SystemFont"))->asString();
    const std::optional<int> points =
        wholePoints(*facility->fieldByName(QStringLiteral("FontSize")));

    table->cancelRange();
    table->first();
    kit::Field *memo = table->fieldByName(memoField);
    while (!table->eof()) {
        bool damaged = false;
        const QByteArray converted = memo->asString().isEmpty()
                                         ? QByteArray()
                                         : kit::refont(memo->asBytes(), face, points, &damaged);
        // A text that could not be read whole keeps its stored form: written back, it would
        // lose what could not be read.
        if (!converted.isEmpty() && !damaged) {
            table->edit();
            memo->setAsString(QString::fromLatin1(converted));
            try {
                table->post();
            } catch (const kit::DbError &error) {
                kit::Messages::instance().showMessage(failure);
                // A database that cannot be written at all would refuse every text after this
                // one, each with a message of its own: the re-font ends here.
                if (error.isReadOnly())
                    return false;
            } catch (const std::exception &) {
                kit::Messages::instance().showMessage(failure);
            }
        }
        table->next();
    }
    return true;
}

void TfrmFacilityInfo::btnCloseClick()
{
    // Without a database there is nothing to discard.
    if (Data->tblFacility->isEditing())
        Data->tblFacility->cancel();
}

void TfrmFacilityInfo::FormClose()
{
    // A closed table (no database) has nothing pending, and must not keep the window open.
    kit::Table *facility = Data->tblFacility;
    if (facility->isEditing())
        facility->post();
}

void TfrmFacilityInfo::btnLoadImageClick()
{
    kit::Field *logo = Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"));
    kit::PictureFields::loadFromFile(*imgLoaded, *logo, Data->AppPath, this);
}

void TfrmFacilityInfo::btnClearImageClick()
{
    if (!kit::Messages::instance().confirm(QStringLiteral("Clear Image?")))
        return;
    kit::Table *facility = Data->tblFacility;
    if (facility->state() == kit::DatasetState::Browse)
        facility->edit();
    facility->fieldByName(QStringLiteral("FacilityLogo"))->clear();
    imgLoaded->blank();
}
