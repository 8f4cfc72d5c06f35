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
    kit::DbLineEdit *boundEdit(const char *name, const QString &field, int width);
    void buildLayout();
    QList<kit::DbLineEdit *> addressEdits() const;
};
