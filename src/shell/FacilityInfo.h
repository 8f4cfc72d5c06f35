#pragma once

#include <kit/services/Screen.h>

#include <QString>

class QPushButton;

namespace kit {
class DbLineEdit;
class DbNumericEdit;
class FontList;
class PictureView;
class Table;
} // namespace kit

// The facility's own details: name, address, numbers, web address, kind of establishment, logo,
// and the font and size in which its texts are printed. It edits the current (only) record of
// tblFacility. Saving can re-font every stored help text, step result and food-code print
// wording to the facility's font.
//
// Name map: imgLoaded shows the logo (the picture last loaded or stored); fldWebSite holds the
// address captioned "Email"; fldFontType is the list of fonts, fldFontSize the size in points.
class TfrmFacilityInfo : public kit::Screen
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 70;

    explicit TfrmFacilityInfo(QWidget *parent = nullptr);
    ~TfrmFacilityInfo() override;

    void FormShow();
    void FormClose();
    void btnSaveClick();
    void btnCloseClick();
    void btnLoadImageClick();
    void btnClearImageClick();

    kit::DbLineEdit *fldName;
    kit::DbLineEdit *fldAddress;
    kit::DbLineEdit *fldAddress2;
    kit::DbLineEdit *fldCity;
    kit::DbLineEdit *fldState;
    kit::DbLineEdit *fldZip;
    kit::DbLineEdit *fldPhone;
    kit::DbLineEdit *fldFax;
    kit::DbLineEdit *fldCounty;
    kit::DbLineEdit *fldWebSite;
    kit::DbLineEdit *fldTypeofFacility;
    kit::PictureView *imgLoaded;
    kit::FontList *fldFontType;
    kit::DbNumericEdit *fldFontSize;
    QPushButton *btnClose;
    QPushButton *btnSave;
    QPushButton *btnClearImage;
    QPushButton *btnLoadImage;

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }

private:
    // Rewrites every non-empty memo of one component to the facility's font; false when the
    // database cannot be written at all, which ends the re-font at its first text.
    bool refontTexts(kit::Table *table, const QString &memoField, const QString &failure);
};
