#include "ContactForm.h"

#include <data/SOPData.h>
#include <kit/services/Messages.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/LinkLabel.h>
#include <kit/widgets/LookupCombo.h>
#include <kit/widgets/PictureFields.h>
#include <kit/widgets/PictureView.h>

#include <kit/widgets/ScreenGeometry.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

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
    setFont(kit::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setHelpContext(HelpContext);
    const QFont textFont = kit::pixelFont(QStringLiteral("Arial"), 13);

    Image1 = new kit::PictureView(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFit(kit::PictureView::Fit::ShrinkOnlyTopLeft);
    Image1->setBackgroundColor(palette().color(QPalette::Window));
    Image1->setFixedSize(86, 81);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFixedSize(343, 63);
    lblBanner = new QLabel(QStringLiteral("VELMORA"), Panel1);
    lblBanner->setObjectName(QStringLiteral("lblBanner"));
    lblBanner->setFont(kit::pixelFont(QStringLiteral("Arial"), 21, true));
    QPalette black = lblBanner->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblBanner->setPalette(black);
    auto *banner = new QHBoxLayout(Panel1);
    banner->addWidget(lblBanner, 0, Qt::AlignCenter);

    fldFacName = new kit::LookupCombo(this);
    fldFacName->setObjectName(QStringLiteral("fldFacName"));
    fldFacName->bind(Data->dsrOrganization, QStringLiteral("FacilityName"));
    fldFacName->setMinimumWidth(411);
    connect(fldFacName, &kit::LookupCombo::closedUp, this,
            &TfrmContactInformation::fldFacNameCloseUp);
    // Up and Down on the closed list and the mouse wheel change the authority without a
    // close-up; the link and the logo follow every change all the same.
    connect(Data->tblOrganization, &kit::Dataset::recordMoved, this,
            &TfrmContactInformation::fldFacNameCloseUp);

    fldAddress = boundEdit("fldAddress", QStringLiteral("Address"), 406);
    fldAddress2 = boundEdit("fldAddress2", QStringLiteral("Address2"), 406);
    fldCity = boundEdit("fldCity", QStringLiteral("City"), 131);
    fldState = boundEdit("fldState", QStringLiteral("State"), 36);
    fldZip = boundEdit("fldZip", QStringLiteral("ZipCode"), 101);
    fldPhone = boundEdit("fldPhone", QStringLiteral("Phone"), 101);
    fldFax = boundEdit("fldFax", QStringLiteral("FaxNumber"), 111);
    fldCounty = boundEdit("fldCounty", QStringLiteral("County"), 136);

    fldWebSite = new kit::LinkLabel(this);
    fldWebSite->setObjectName(QStringLiteral("fldWebSite"));
    fldWebSite->setFont([] {
        QFont f = kit::pixelFont(QStringLiteral("Arial"), 16);
        f.setUnderline(true);
        return f;
    }());

    lblWebSite = new QLabel(QStringLiteral("Web Site"), this);
    lblWebSite->setObjectName(QStringLiteral("lblWebSite"));
    lblWebSite->setFont(textFont);
    fldWebLink = boundEdit("fldWebLink", QStringLiteral("WebSite"), 241);
    fldWebLink->setReadOnly(true);

    btnLoadImage = new QPushButton(QStringLiteral("Load Image"), this);
    btnLoadImage->setObjectName(QStringLiteral("btnLoadImage"));
    Button1 = new QPushButton(QStringLiteral("Close Form"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(textFont);
    Button1->setFixedSize(75, 25);
    for (QPushButton *b : {btnLoadImage, Button1})
        b->setAutoDefault(false);
    for (QWidget *w : {static_cast<QWidget *>(btnLoadImage), static_cast<QWidget *>(lblWebSite),
                       static_cast<QWidget *>(fldWebLink)})
        keepPlaceWhenHidden(w);
    onClicked(btnLoadImage, [this] { btnLoadImageClick(); });
    onClicked(Button1, [this] { Button1Click(); });

    imgLoaded = new kit::PictureView(this);
    imgLoaded->setObjectName(QStringLiteral("imgLoaded"));
    imgLoaded->hide();

    buildLayout();
    resize(475, 349);
}

TfrmContactInformation::~TfrmContactInformation()
{
    // The list reports a close-up while it is torn down with the window's children.
    disconnect(fldFacName, nullptr, this, nullptr);
}

kit::DbLineEdit *TfrmContactInformation::boundEdit(const char *name, const QString &field,
                                                   int width)
{
    auto *edit = new kit::DbLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(kit::pixelFont(QStringLiteral("Arial"), 13));
    edit->bind(Data->dsrOrganization, field);
    // The short fields keep their width; the long ones may grow with the window.
    if (width < 200)
        edit->setFixedWidth(width);
    else
        edit->setMinimumWidth(width);
    return edit;
}

QList<kit::DbLineEdit *> TfrmContactInformation::addressEdits() const
{
    return {fldAddress, fldAddress2, fldCity, fldState, fldZip, fldPhone, fldFax, fldCounty};
}

void TfrmContactInformation::buildLayout()
{
    const QFont textFont = kit::pixelFont(QStringLiteral("Arial"), 13);
    auto labelled = [&textFont](const QString &text, QWidget *control) {
        auto *label = new QLabel(text);
        label->setFont(textFont);
        label->setBuddy(control);
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(label);
        cell->addWidget(control);
        return cell;
    };

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(Image1, 0, Qt::AlignTop);
    header->addWidget(Panel1, 1, Qt::AlignTop | Qt::AlignLeft);

    auto *cityRow = new QHBoxLayout;
    cityRow->setSpacing(0);
    cityRow->addWidget(fldCity);
    cityRow->addSpacing(16);
    cityRow->addWidget(fldState);
    cityRow->addSpacing(25);
    cityRow->addWidget(fldZip);
    cityRow->addStretch(1);

    auto *phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(0);
    phoneRow->addLayout(labelled(QStringLiteral("Phone"), fldPhone));
    phoneRow->addSpacing(31);
    phoneRow->addLayout(labelled(QStringLiteral("Fax"), fldFax));
    phoneRow->addSpacing(15);
    phoneRow->addLayout(labelled(QStringLiteral("County"), fldCounty));
    phoneRow->addStretch(1);

    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(35, 0, 9, 0);
    fields->setSpacing(6);
    fields->addWidget(fldFacName);
    fields->addWidget(fldAddress, 0, Qt::AlignLeft);
    fields->addWidget(fldAddress2, 0, Qt::AlignLeft);
    fields->addLayout(cityRow);
    fields->addSpacing(4);
    fields->addLayout(phoneRow);

    auto *link = new QHBoxLayout;
    link->addStretch(149);
    link->addWidget(fldWebSite);
    link->addStretch(200);

    auto *webCell = new QVBoxLayout;
    webCell->setSpacing(2);
    webCell->addWidget(lblWebSite);
    webCell->addWidget(fldWebLink);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 0, 18, 0);
    bottom->addWidget(btnLoadImage, 0, Qt::AlignBottom);
    bottom->addLayout(webCell);
    bottom->addStretch(1);
    bottom->addWidget(Button1, 0, Qt::AlignBottom);

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(10, 4, 10, 16);
    form->setSpacing(8);
    form->addLayout(header);
    form->addSpacing(6);
    form->addLayout(fields);
    form->addLayout(link);
    form->addStretch(1);
    form->addLayout(bottom);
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
    fldWebSite->setText(QString());
    if (!webSite.trimmed().isEmpty())
        fldWebSite->setText(webSite);
    LoadImage();
}

void TfrmContactInformation::fldFacNameCloseUp()
{
    const QString webSite = organizationField(QStringLiteral("WebSite"))->asString();
    fldWebSite->setText(QString());
    if (!webSite.isEmpty())
        fldWebSite->setText(webSite);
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
