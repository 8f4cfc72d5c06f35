#pragma once

#include "ReportSearch.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class QScrollArea;
class QSpinBox;

namespace kit {

class ReportPageView;
struct ReportDocument;

// The print preview: a modal, maximised window showing one page of a generated report,
// zoomed to the page width at first. The user zooms (whole page, page width, 100 %, in and
// out), moves between pages (first, prior, the page box, next, last, Page Up and Page Down),
// searches the text (the hit is marked and shown), prints through the print dialog, saves to a
// file in one of the offered formats and, when the report allows it, mails the document as a
// PDF. Everything works on the pages the print generated: nothing is built again.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    enum class Zoom { WholePage, PageWidth, Percent };

    explicit ReportPreview(std::shared_ptr<const ReportDocument> document,
                           QWidget *parent = nullptr);
    ~ReportPreview() override;

    const ReportDocument &document() const { return *m_document; }

    int currentPage() const;          // from 0
    void setCurrentPage(int page);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    Zoom zoomMode() const { return m_zoom; }
    void setZoom(Zoom mode, double percent = 100);
    void zoomIn();
    void zoomOut();
    // The shown size against the paper's real size, in percent.
    double zoomPercent() const;

    // Finds the next occurrence of the text from the current hit, or from the current page;
    // false (and a note in the status line) when the text is nowhere.
    bool find(const QString &text);
    ReportHit currentHit() const { return m_hit; }

    void print();
    void saveToFile();
    void mail();

    QToolButton *btnPrint;
    QToolButton *btnSaveToFile;
    QToolButton *btnEmail;
    QToolButton *btnWholePage;
    QToolButton *btnPageWidth;
    QToolButton *btn100Percent;
    QToolButton *btnZoomIn;
    QToolButton *btnZoomOut;
    QToolButton *btnFirst;
    QToolButton *btnPrior;
    QSpinBox *edtPage;
    QLabel *lblPageCount;
    QToolButton *btnNext;
    QToolButton *btnLast;
    QLineEdit *edtSearch;
    QToolButton *btnFind;
    QToolButton *btnClose;
    QScrollArea *scrollArea;
    ReportPageView *pageView;
    QLabel *lblStatus;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double screenScale() const;
    void applyZoom();
    void showState();
    void showHit();
    // Moves to the next (1) or prior (-1) page when the page is scrolled to that edge.
    bool turnPageAtEdge(int direction);
    void setStatus(const QString &text);

    std::shared_ptr<const ReportDocument> m_document;
    Zoom m_zoom = Zoom::PageWidth;
    double m_percent = 100;
    ReportHit m_hit;
    QString m_searched;
};

} // namespace kit
