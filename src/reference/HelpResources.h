#pragma once

#include <kit/services/Screen.h>

class QLabel;
class QPushButton;
class QTabWidget;

namespace kit {
class DataGrid;
class DbNavigator;
class RichEdit;
} // namespace kit

// The additional resources of the SOP that is current in tblSOPListing: its help documents
// (page "Current SOP Resources"), the glossary (page "Glossary") and every help document of the
// catalogue (page "All Resources"). The buttons below the pages open a document with the
// desktop's viewer and show the SOP's food code.
//
// Name map: TabSheet1, TabSheet3 and TabSheet2 are the three pages in the order shown;
// wwDBRichEdit1 is the glossary, wwDBNavigator1 and wwDBGrid1 list all documents.
//
// The glossary is a document shipped beside the program and read each time the screen is
// created: whatever is typed into it is lost with the screen.
class TfrmHelpResources : public kit::Screen
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 90;

    explicit TfrmHelpResources(QWidget *parent = nullptr);
    ~TfrmHelpResources() override;

    // The glossary's file in the program folder (AppPath).
    static QString glossaryFileName() { return QStringLiteral("Glossary.rtf"); }

    void FormShow();
    void FormClose();
    void btnFoodLawClick();
    void btnOpenDocumentClick();
    void btnRTFDocClick();

    QTabWidget *ntbHelp;
    QWidget *TabSheet1;
    QWidget *TabSheet3;
    QWidget *TabSheet2;
    QLabel *lblSOPName;
    kit::DataGrid *grdHelpDocs;
    kit::RichEdit *wwDBRichEdit1;
    kit::DbNavigator *wwDBNavigator1;
    kit::DataGrid *wwDBGrid1;
    QPushButton *btnFoodLaw;
    QPushButton *btnClose;
    QPushButton *btnOpenDocument;
    QPushButton *btnRTFDoc;

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }

private:
    void loadGlossary();
    void openDocument(const QString &extension);
};
