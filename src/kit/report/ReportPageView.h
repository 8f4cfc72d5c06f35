#pragma once

#include "ReportPainter.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace kit {

struct ReportDocument;

// One page of a generated report on screen, on a grey desk, painted by ReportPainter at the
// given scale (screen pixels per report unit).
class ReportPageView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPageView(std::shared_ptr<const ReportDocument> document,
                            QWidget *parent = nullptr);

    static constexpr int deskMargin = 12;

    int page() const { return m_page; }
    void setPage(int page);
    double scale() const { return m_scale; }
    void setScale(double scale);
    void setHighlight(const std::optional<ReportHighlight> &highlight);
    const std::optional<ReportHighlight> &highlight() const { return m_highlight; }

    // Where a place of the page (report units) is in this widget.
    QPointF toWidget(const QPointF &pagePoint) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const ReportDocument> m_document;
    int m_page = 0;
    double m_scale = 1;
    std::optional<ReportHighlight> m_highlight;
};

} // namespace kit
