#include "ContactForm.h"

#include "AddressFields.h"

#include <data/SOPData.h>
#include <kit/services/Messages.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/LinkLabel.h>
#include <kit/widgets/LookupCombo.h>
#include <kit/widgets/PictureFields.h>
#include <kit/widgets/PictureView.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

kit::Field *organizationField(const QString &name)
{
    return Data->tblOrganization->fieldByName(name);
}

} // namespace

TfrmContactInformation::TfrmContactInformation(QWidget *parent)
    : kit::Screen(parent)
{
    setObjectName(QStringLiteral("frmContactInformation"));
    setWindowTitle(QStringLiteral("Contact Information"));
    setFixedSize(kit::clientSizeOf(QSize(483, 383)));
    setFont(kit::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setHelpContext(HelpContext);
    const QFont textFont = kit::pixelFont(QStringLiteral("Arial"), 13);

    Image1 = kit::placed(new kit::PictureView(this), "Image1", {10, 4, 86, 81});
    Image1->setFit(kit::PictureView::Fit::ShrinkOnlyTopLeft);
    Image1->setBackgroundColor(palette().color(QPalette::Window));

    Panel1 = kit::placed(new QFrame(this), "Panel1", {110, 5, 343, 63});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblBanner = new QLabel(QStringLiteral("VELMORA"), Panel1);
    lblBanner->setObjectName(QStringLiteral("lblBanner"));
    lblBanner->setFont(kit::pixelFont(QStringLiteral("Arial"), 21, true));
    QPalette black = lblBanner->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblBanner->setPalette(black);
    lblBanner->setGeometry(QRect(QPoint(102, 17), lblBanner->sizeHint()));

    fldFacName = kit::placed(new kit::LookupCombo(this), "fldFacName", {45, 102, 411, 21});
    fldFacName->bind(Data->dsrOrganization, QStringLiteral("FacilityName"));
    fldFacName->setDropDownColumn(QStringLiteral("Facility Name"), 40);
    connect(fldFacName, &kit::LookupCombo::closedUp, this,
            &TfrmContactInformation::fldFacNameCloseUp);
    // Up and Down on the closed list and the mouse wheel change the authority without a
    // close-up; the link and the logo follow every change all the same.
    connect(Data->tblOrganization, &kit::Dataset::recordMoved, this,
            &TfrmContactInformation::fldFacNameCloseUp);

    const AddressFields fields(this, Data->dsrOrganization, textFont);
    fldAddress = fields.edit("fldAddress", QStringLiteral("Address"), 45, 129, 406);
    fldAddress2 = fields.edit("fldAddress2", QStringLiteral("Address2"), 45, 156, 406);
    std::tie(fldCity, fldState, fldZip) = fields.cityRow({45, 184});
    std::tie(fldPhone, fldFax, fldCounty) = fields.phoneRow({45, 231});
    kit::captionAbove(fldPhone, QStringLiteral("Phone"));
    kit::captionAbove(fldFax, QStringLiteral("Fax"));
    kit::captionAbove(fldCounty, QStringLiteral("County"));

    fldWebSite = kit::placed(new kit::LinkLabel(this), "fldWebSite", {149, 269, 0, 0});
    fldWebSite->setFont([] {
        QFont f = kit::pixelFont(QStringLiteral("Arial"), 16);
        f.setUnderline(true);
        return f;
    }());

    fldWebLink = fields.edit("fldWebLink", QStringLiteral("WebSite"), 115, 306, 241);
    fldWebLink->setReadOnly(true);
    lblWebSite = kit::captionAbove(fldWebLink, QStringLiteral("Web Site"));
    lblWebSite->setObjectName(QStringLiteral("lblWebSite"));
    lblWebSite->move(117, 290);

    btnLoadImage
        = kit::placedButton(this, "btnLoadImage", QStringLiteral("Load Image"), {30, 308, 75, 25});
    Button1 = kit::placedButton(this, "Button1", QStringLiteral("Close Form"), {372, 308, 75, 25});
    Button1->setFont(textFont);
    onClicked(btnLoadImage, [this] { btnLoadImageClick(); });
    onClicked(Button1, [this] { Button1Click(); });

    imgLoaded = kit::placed(new kit::PictureView(this), "imgLoaded", {351, 11, 86, 81});
    imgLoaded->hide();
}

TfrmContactInformation::~TfrmContactInformation()
{
    // The list reports a close-up while it is torn down with the window's children.
    disconnect(fldFacName, nullptr, this, nullptr);
}

QList<kit::DbLineEdit *> TfrmContactInformation::addressEdits() const
{
    return {fldAddress, fldAddress2, fldCity, fldState, fldZip, fldPhone, fldFax, fldCounty};
}

void TfrmContactInformation::showWebSite(const QString &address)
{
    // The link is as wide as its text, so that only the address itself opens it.
    fldWebSite->setText(address);
    fldWebSite->resize(fldWebSite->sizeHint());
}

void TfrmContactInformation::FormShow()
{
    const bool authoring = Data->AuthoringMode;
    btnLoadImage->setVisible(authoring);
    lblWebSite->setVisible(authoring);
    fldWebLink->setVisible(authoring);
    for (kit::DbLineEdit *edit : addressEdits())
        edit->setReadOnly(!authoring);
    fldWebLink->setReadOnly(true);

    // The list follows the current organisation by itself; only the link and logo need filling.
    const QString webSite = organizationField(QStringLiteral("WebSite"))->asString();
    showWebSite(webSite.trimmed().isEmpty() ? QString() : webSite);
    LoadImage();
}

void TfrmContactInformation::fldFacNameCloseUp()
{
    showWebSite(organizationField(QStringLiteral("WebSite"))->asString());
    LoadImage();
}

void TfrmContactInformation::LoadImage()
{
    kit::PictureFields::show(*Image1, *organizationField(QStringLiteral("OrgLogo")));
}

void TfrmContactInformation::btnLoadImageClick()
{
    kit::Field *logo = organizationField(QStringLiteral("OrgLogo"));
    if (kit::PictureFields::loadFromFile(*imgLoaded, *logo, Data->AppPath, this))
        Image1->loadFromBytes(logo->asBytes());
}

void TfrmContactInformation::Button1Click()
{
    close();
}

void TfrmContactInformation::FormClose()
{
    // Address changes typed in authoring mode are stored when the window closes, rather than
    // left pending in the table, where the end of the program would drop them.
    kit::Table *organization = Data->tblOrganization;
    if (organization->isActive() && organization->state() != kit::DatasetState::Browse) {
        try {
            organization->post();
        } catch (const std::exception &error) {
            // The window has no cancel button: a change that cannot be stored must not keep
            // it open. It is reported and dropped.
            kit::Messages::instance().showError(error);
            organization->cancel();
        }
    }
    Data->AuthoringMode = false;
}
