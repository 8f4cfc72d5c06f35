#pragma once

#include <kit/services/Screen.h>

class QFrame;
class QLabel;
class QPushButton;

namespace kit {
class DbLineEdit;
class LinkLabel;
class LookupCombo;
class PictureView;
} // namespace kit

// The health authorities' contact details: pick an authority from the list and see its address,
// numbers, county, web address and logo. In authoring mode (one opening after a click on the main
// window's hidden switch) the address fields are writable and a logo can be loaded.
//
// Name map: Image1 shows the authority's logo; imgLoaded is a hidden view that reads the picture
// file of Load Image; Panel1 is the sunken banner panel; fldFacName is the list of authorities;
// fldWebSite is the link, fldWebLink the stored web address (authoring mode only); Button1 is
// "Close Form".
class TfrmContactInformation : public kit::Screen
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 30;

    explicit TfrmContactInformation(QWidget *parent = nullptr);
    ~TfrmContactInformation() override;

    void FormShow();
    void FormClose();
    void fldFacNameCloseUp();
    void btnLoadImageClick();
    void Button1Click();
    void LoadImage();

    kit::PictureView *Image1;
    QFrame *Panel1;
    QLabel *lblBanner;
    kit::LookupCombo *fldFacName;
    kit::DbLineEdit *fldAddress;
    kit::DbLineEdit *fldAddress2;
    kit::DbLineEdit *fldCity;
    kit::DbLineEdit *fldState;
    kit::DbLineEdit *fldZip;
    kit::DbLineEdit *fldPhone;
    kit::DbLineEdit *fldFax;
    kit::DbLineEdit *fldCounty;
    kit::LinkLabel *fldWebSite;
    QLabel *lblWebSite;
    kit::DbLineEdit *fldWebLink;
    QPushButton *btnLoadImage;
    QPushButton *Button1;
    kit::PictureView *imgLoaded;

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }

private:
    QList<kit::DbLineEdit *> addressEdits() const;
    void showWebSite(const QString &address);
};
