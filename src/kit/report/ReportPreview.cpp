/*
 * Builds the preview dialog around one shared document and a ReportPageView in a scroll area. Each
 * page change goes through setCurrentPage, and each zoom change goes through setZoom and
 * applyZoom. Both end in showState, which syncs the page box, the navigation buttons and the
 * status line. Search keeps the last hit and the searched text so that repeated finds continue.
 * Event filters on the scroll area and its viewport refit the zoom on resize and turn pages when
 * scrolling past an edge. Printing, saving and mailing hand the same document to the printer, the
 * file formats and the PDF writer.
 */
#include "ReportPreview.h"

#include "ReportDocument.h"
#include "ReportFileFormats.h"
#include "ReportPageView.h"
#include "ReportPdfWriter.h"
#include "ReportPrinter.h"

#include <kit/services/Messages.h>
#include <kit/services/FileDialogs.h>
#include <kit/services/Shell.h>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <stdexcept>

namespace kit {

namespace {

// Zoom runs from 10 % to 800 % in steps of 1.25: from 100, zoom in gives 125 then 156.25, and zoom
// out gives 80.
constexpr double minPercent = 10;
constexpr double maxPercent = 800;
constexpr double zoomStep = 1.25;

// Tool buttons keep the bar narrow enough for a small screen.
QToolButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(false);
    return b;
}

} // namespace

ReportPreview::ReportPreview(std::shared_ptr<const ReportDocument> document, QWidget *parent)
    : QDialog(parent)
    , btnPrint(button("btnPrint", tr("Print"), this))
    , btnSaveToFile(button("btnSaveToFile", tr("Save to File"), this))
    , btnEmail(button("btnEmail", tr("E-mail"), this))
    , btnWholePage(button("btnWholePage", tr("Whole Page"), this))
    , btnPageWidth(button("btnPageWidth", tr("Page Width"), this))
    , btn100Percent(button("btn100Percent", tr("100%"), this))
    , btnZoomIn(button("btnZoomIn", QStringLiteral("+"), this))
    , btnZoomOut(button("btnZoomOut", QString(QChar(0x2212)), this))
    , btnFirst(button("btnFirst", tr("First"), this))
    , btnPrior(button("btnPrior", tr("Prior"), this))
    , edtPage(new QSpinBox(this))
    , lblPageCount(new QLabel(this))
    , btnNext(button("btnNext", tr("Next"), this))
    , btnLast(button("btnLast", tr("Last"), this))
    , edtSearch(new QLineEdit(this))
    , btnFind(button("btnFind", tr("Find"), this))
    , btnClose(button("btnClose", tr("Close"), this))
    , scrollArea(new QScrollArea(this))
    , pageView(new ReportPageView(document, scrollArea))
    , lblStatus(new QLabel(this))
    , m_document(std::move(document))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(tr("Print Preview"));
    resize(1024, 768);
    setWindowState(windowState() | Qt::WindowMaximized);

    btnZoomIn->setToolTip(tr("Zoom in"));
    btnZoomOut->setToolTip(tr("Zoom out"));
    edtPage->setObjectName(QStringLiteral("edtPage"));
    // With no pages the range is still 1 to 1, so the box holds a valid value.
    edtPage->setRange(1, std::max(1, m_document->pageCount()));
    // valueChanged fires only on Enter or focus loss, so typing 12 does not jump to page 1 first.
    edtPage->setKeyboardTracking(false);
    edtPage->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edtPage->setAlignment(Qt::AlignRight);
    // Room for five digits plus padding.
    edtPage->setFixedWidth(edtPage->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    lblPageCount->setObjectName(QStringLiteral("lblPageCount"));
    lblPageCount->setText(tr("of %1").arg(m_document->pageCount()));
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(tr("Find text"));
    edtSearch->setClearButtonEnabled(true);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    // Saving, mailing and search appear only when the document's flags allow them.
    btnSaveToFile->setVisible(m_document->allowPrintToFile);
    btnEmail->setVisible(m_document->emailEnabled);
    edtSearch->setVisible(m_document->textSearch);
    btnFind->setVisible(m_document->textSearch);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    for (QWidget *w : std::initializer_list<QWidget *>{btnPrint, btnSaveToFile, btnEmail})
        bar->addWidget(w);
    bar->addSpacing(8);
    for (QWidget *w : std::initializer_list<QWidget *>{btnWholePage, btnPageWidth, btn100Percent,
                                                       btnZoomIn, btnZoomOut})
        bar->addWidget(w);
    bar->addSpacing(8);
    for (QWidget *w : std::initializer_list<QWidget *>{btnFirst, btnPrior, edtPage, lblPageCount,
                                                       btnNext, btnLast})
        bar->addWidget(w);
    bar->addSpacing(8);
    edtSearch->setMinimumWidth(100);
    bar->addWidget(edtSearch, 1);
    bar->addWidget(btnFind);
    bar->addSpacing(8);
    bar->addWidget(btnClose);

    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidget(pageView);
    scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollArea->setBackgroundRole(QPalette::Dark);
    // The viewport gets resize and wheel events and the scroll area gets its key presses;
    // eventFilter tells them apart by the watched object.
    scrollArea->viewport()->installEventFilter(this);
    scrollArea->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(scrollArea, 1);
    layout->addWidget(lblStatus);

    connect(btnPrint, &QToolButton::clicked, this, &ReportPreview::print);
    connect(btnSaveToFile, &QToolButton::clicked, this, &ReportPreview::saveToFile);
    connect(btnEmail, &QToolButton::clicked, this, &ReportPreview::mail);
    connect(btnWholePage, &QToolButton::clicked, this, [this] { setZoom(Zoom::WholePage); });
    connect(btnPageWidth, &QToolButton::clicked, this, [this] { setZoom(Zoom::PageWidth); });
    connect(btn100Percent, &QToolButton::clicked, this, [this] { setZoom(Zoom::Percent, 100); });
    connect(btnZoomIn, &QToolButton::clicked, this, &ReportPreview::zoomIn);
    connect(btnZoomOut, &QToolButton::clicked, this, &ReportPreview::zoomOut);
    connect(btnFirst, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(btnPrior, &QToolButton::clicked, this, &ReportPreview::priorPage);
    connect(btnNext, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(btnLast, &QToolButton::clicked, this, &ReportPreview::lastPage);
    // The box counts from 1 and pages from 0.
    connect(edtPage, &QSpinBox::valueChanged, this,
            [this](int value) { setCurrentPage(value - 1); });
    connect(edtSearch, &QLineEdit::returnPressed, this, [this] { find(edtSearch->text()); });
    connect(btnFind, &QToolButton::clicked, this, [this] { find(edtSearch->text()); });
    connect(btnClose, &QToolButton::clicked, this, &QDialog::accept);

    // The first fit uses the viewport's size before the dialog is shown; later viewport resizes
    // refit it, since the mode starts as PageWidth.
    applyZoom();
    showState();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::currentPage() const
{
    return pageView->page();
}

void ReportPreview::setCurrentPage(int page)
{
    // For 5 pages, a request for 7 becomes 4 and one for -1 becomes 0; an empty document stays on
    // page 0.
    page = std::clamp(page, 0, std::max(0, m_document->pageCount() - 1));
    if (page != pageView->page()) {
        pageView->setPage(page);
        // The highlight stays only on the page that holds the current hit.
        if (m_hit.isValid() && m_hit.page != page)
            pageView->setHighlight(std::nullopt);
        // A new page is shown from its top.
        scrollArea->verticalScrollBar()->setValue(0);
    }
    // Runs even when the page is unchanged, so the page box is put back to the page actually
    // shown.
    showState();
}

void ReportPreview::firstPage()
{
    setCurrentPage(0);
}

void ReportPreview::priorPage()
{
    setCurrentPage(currentPage() - 1);
}

void ReportPreview::nextPage()
{
    setCurrentPage(currentPage() + 1);
}

void ReportPreview::lastPage()
{
    setCurrentPage(m_document->pageCount() - 1);
}

double ReportPreview::screenScale() const
{
    // 100 % means the paper's real size: at 96 dpi the scale is 1.0, at 144 dpi 1.5 pixels per
    // report unit.
    return logicalDpiX() / 96.0;
}

void ReportPreview::setZoom(Zoom mode, double percent)
{
    m_zoom = mode;
    // The percent is stored for every mode but applyZoom uses it only in Percent mode.
    m_percent = std::clamp(percent, minPercent, maxPercent);
    applyZoom();
}

void ReportPreview::zoomIn()
{
    // Starts from the shown percent, so from a page width of 80 % zoom in gives 100 %.
    setZoom(Zoom::Percent, zoomPercent() * zoomStep);
}

void ReportPreview::zoomOut()
{
    setZoom(Zoom::Percent, zoomPercent() / zoomStep);
}

double ReportPreview::zoomPercent() const
{
    // Derived from the view's actual scale: scale 0.75 at 96 dpi reads 75.
    return pageView->scale() / screenScale() * 100;
}

void ReportPreview::applyZoom()
{
    const QSizeF page = m_document->pageSize();
    // The desk margins on both sides are taken from the room.
    const QSize room = scrollArea->viewport()->size()
                       - QSize(2 * ReportPageView::deskMargin, 2 * ReportPageView::deskMargin);
    // The floor of 1 pixel keeps the scale positive when the viewport is tiny. A 1000-pixel
    // viewport gives a room of 976, and for an 816-unit page that is about 1.196.
    const double widthScale = std::max(1, room.width()) / page.width();
    double scale = m_percent / 100 * screenScale();
    if (m_zoom == Zoom::PageWidth)
        scale = widthScale;
    else if (m_zoom == Zoom::WholePage)
        scale = std::min(widthScale, std::max(1, room.height()) / page.height());
    const double lowest = minPercent / 100 * screenScale();
    // The fit modes are held to the same 10 % to 800 % as typed zooms.
    pageView->setScale(std::clamp(scale, lowest, maxPercent / 100 * screenScale()));
    showState();
}

void ReportPreview::showState()
{
    const int page = currentPage();
    const int count = m_document->pageCount();
    {
        // Blocking keeps setValue from firing valueChanged back into setCurrentPage.
        const QSignalBlocker block(edtPage);
        edtPage->setValue(page + 1);
    }
    btnFirst->setEnabled(page > 0);
    btnPrior->setEnabled(page > 0);
    btnNext->setEnabled(page + 1 < count);
    btnLast->setEnabled(page + 1 < count);
    // The status reads, for example, "Page 3 of 10   125%".
    setStatus(tr("Page %1 of %2   %3%").arg(page + 1).arg(count).arg(qRound(zoomPercent())));
}

void ReportPreview::setStatus(const QString &text)
{
    lblStatus->setText(text);
}

bool ReportPreview::find(const QString &text)
{
    // A different text starts the search afresh; the same text continues from the current hit.
    if (text != m_searched)
        m_hit = ReportHit();
    m_searched = text;
    const ReportHit hit = ReportSearch::find(*m_document, text, m_hit, currentPage());
    if (!hit.isValid()) {
        m_hit = ReportHit();
        pageView->setHighlight(std::nullopt);
        // An empty search only clears the mark, with no note.
        if (!text.isEmpty())
            setStatus(tr("\"%1\" was not found.").arg(text));
        return false;
    }
    // The hit is stored before the page change so setCurrentPage sees it on the new page; the
    // highlight is set after, since the page change may clear it.
    m_hit = hit;
    setCurrentPage(hit.page);
    pageView->setHighlight(ReportHighlight{hit.item, hit.start, hit.length});
    showHit();
    return true;
}

void ReportPreview::showHit()
{
    const QRectF rect = ReportSearch::rect(*m_document, m_hit);
    const QPointF centre = pageView->toWidget(rect.center());
    // The hit's centre in widget pixels (desk margin plus scaled position) is scrolled into view
    // with 50 pixels of room around it.
    scrollArea->ensureVisible(int(centre.x()), int(centre.y()), 50, 50);
}

void ReportPreview::print()
{
    ReportPrinter::instance().print(this, *m_document);
}

void ReportPreview::saveToFile()
{
    const QList<ReportFileFormat> formats = ReportFileFormats::formats();
    // With no format offered the command does nothing.
    if (formats.isEmpty())
        return;
    QStringList filter;
    QString selected = formats.front().caption;
    for (const ReportFileFormat &f : formats) {
        // The filter alternates captions and patterns joined by '|'; a format captioned "PDF file"
        // with extension pdf adds "PDF file|*.PDF".
        filter << f.caption << QStringLiteral("*.") + f.extension.toUpper();
        // The document's preselected format is matched by name, case-insensitively; without a
        // match the first format stays selected.
        if (f.name.compare(m_document->preselectedFileFormat, Qt::CaseInsensitive) == 0)
            selected = f.caption;
    }
    // The dialog writes the caption of the filter the user picked back into selected.
    QString path = FileDialogs::instance().saveFile(this, filter.join(u'|'), &selected);
    if (path.isEmpty())
        return;
    // A name typed with the extension of an offered format is written in that format;
    // otherwise in the chosen one, whose extension a name without one gets.
    const QString suffix = QFileInfo(path).suffix();
    // For example, "out.pdf" is written as PDF whichever filter was picked. "out.txt", with no
    // such format, uses the picked filter's format and keeps its name. "out" gets the picked
    // format's extension appended.
    auto chosen = std::find_if(formats.begin(), formats.end(), [&](const ReportFileFormat &f) {
        return !suffix.isEmpty() && f.extension.compare(suffix, Qt::CaseInsensitive) == 0;
    });
    if (chosen == formats.end()) {
        chosen = std::find_if(formats.begin(), formats.end(),
                              [&](const ReportFileFormat &f) { return f.caption == selected; });
    }
    const ReportFileFormat format = chosen != formats.end() ? *chosen : formats.front();
    if (suffix.isEmpty())
        path += u'.' + format.extension;
    try {
        format.write(*m_document, path);
    } catch (const std::exception &e) {
        // A failed write is reported and the preview stays open.
        Messages::instance().showError(e);
    }
}

void ReportPreview::mail()
{
    // The file stays where it is written: the mail program reads it when the user sends, and
    // without a mail program the user attaches it by hand.
    QTemporaryDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("Velmora-mail-XXXXXX")));
    // The folder must outlive this call, since the mail program reads the file later.
    folder.setAutoRemove(false);
    const QString path = folder.filePath(QStringLiteral("Report.pdf"));
    try {
        // The check sits inside the try so that a missing folder is reported like a write failure.
        if (!folder.isValid())
            throw std::runtime_error("No folder for the mail's PDF could be made.");
        ReportPdfWriter::write(*m_document, path);
    } catch (const std::exception &e) {
        Messages::instance().showError(e);
        return;
    }
    // When no mail program answers, the user is told where the PDF lies.
    if (!Shell::instance().mail(path, m_document->title)) {
        Messages::instance().showMessage(
            tr("No e-mail program answered. The document is saved as %1; attach it to a "
               "message by hand.")
                .arg(QDir::toNativeSeparators(path)));
    }
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Whole page and page width follow the room the window gives the page.
    if (watched == scrollArea->viewport() && event->type() == QEvent::Resize
        && m_zoom != Zoom::Percent)
        applyZoom();
    // Page Down and the wheel scroll through the page, and past its foot to the next page.
    int direction = 0;
    // Page Down and Page Up reach the scroll area first when it has focus; other keys leave
    // direction at 0.
    if (watched == scrollArea && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        direction = key == Qt::Key_PageDown ? 1 : key == Qt::Key_PageUp ? -1 : 0;
    } else if (watched == scrollArea->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // A wheel turn with a modifier such as Ctrl never turns pages. Without one, a downward
        // turn (negative y delta) means the next page.
        if (wheel->modifiers() == Qt::NoModifier)
            direction = wheel->angleDelta().y() < 0 ? 1 : wheel->angleDelta().y() > 0 ? -1 : 0;
    }
    // The event is eaten only when a page turned; otherwise the scroll area scrolls as usual.
    if (direction != 0 && turnPageAtEdge(direction))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool ReportPreview::turnPageAtEdge(int direction)
{
    QScrollBar *bar = scrollArea->verticalScrollBar();
    const int page = currentPage();
    // Scrolling down at the foot moves to the next page, which setCurrentPage shows from its top.
    if (direction > 0 && bar->value() >= bar->maximum() && page + 1 < m_document->pageCount()) {
        setCurrentPage(page + 1);
        return true;
    }
    if (direction < 0 && bar->value() <= bar->minimum() && page > 0) {
        setCurrentPage(page - 1);
        // This must follow setCurrentPage, which resets the bar to 0; going back then lands at the
        // prior page's foot.
        bar->setValue(bar->maximum());
        return true;
    }
    return false;
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the dialog itself turn whole pages; Ctrl+Home and Ctrl+End jump to the ends.
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        priorPage();
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter belongs to the page box and the search field, never to a button.
        return;
    default:
        break;
    }
    // Plain Home and End and all other keys keep the dialog's usual handling, such as Escape
    // closing it.
    QDialog::keyPressEvent(event);
}

} // namespace kit
