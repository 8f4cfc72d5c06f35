#pragma once

#include <QRectF>
#include <QString>

namespace kit {

class Field;
class ReportPipeline;
class ReportRegion;

// One object of a report band, placed in millimetres from the top left corner of its band
// inside the page margins.
//
// An object that stretches takes the height of what it prints (nothing when it has nothing to
// print) instead of its design height, may run over page breaks, and pushes down what lies
// below it in its band or region; below one that printed something at least bottomOffset is
// left free. Objects that stand side by side (their design heights overlap) move together.
class ReportObject
{
public:
    enum class Kind { Text, RichText, Picture, Line, Region, SubReport };

    ReportObject(Kind kind, const QString &name, const QRectF &geometryMm);
    virtual ~ReportObject();

    ReportObject(const ReportObject &) = delete;
    ReportObject &operator=(const ReportObject &) = delete;

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }

    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &geometryMm) { m_geometry = geometryMm; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    bool stretches() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    double bottomOffset() const { return m_bottomOffset; }
    void setBottomOffset(double mm) { m_bottomOffset = mm; }

    // The region that holds the object, if any (set by ReportRegion::add).
    ReportRegion *region() const { return m_region; }
    void setRegion(ReportRegion *region) { m_region = region; }

    // Data-aware objects print a field of their pipeline's current record.
    ReportPipeline *pipeline() const { return m_pipeline; }
    QString dataField() const { return m_field; }
    void setData(ReportPipeline *pipeline, const QString &field);
    // The field of the current record; nullptr when there is none.
    Field *currentField() const;

private:
    Kind m_kind;
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    bool m_stretch = false;
    double m_bottomOffset = 0;
    ReportRegion *m_region = nullptr;
    ReportPipeline *m_pipeline = nullptr;
    QString m_field;
};

} // namespace kit
