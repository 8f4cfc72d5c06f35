#pragma once

#include "ReportText.h"

#include <QString>

#include <memory>
#include <vector>

namespace kit {

class ReportLine;
class ReportPicture;
class ReportPipeline;
class ReportRegion;
class ReportRichText;
class ReportSubReport;

// A band of a report: its objects, in the order in which they were added, and its design
// height. A band grows with objects that stretch and keeps the free space below its lowest
// object; a band without stretching objects is exactly its design height.
class ReportBand
{
public:
    enum class Kind { Title, PageHeader, Detail, Summary, PageFooter, GroupHeader, GroupFooter };

    ReportBand(Kind kind, const QString &name, double heightMm);
    ~ReportBand();

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }
    double height() const { return m_height; }

    std::vector<ReportObject *> objects() const;
    ReportObject *object(const QString &name) const;

    ReportText *addLabel(const QString &name, const QRectF &mm, const QString &text);
    ReportText *addDBText(const QString &name, const QRectF &mm, ReportPipeline *pipeline,
                          const QString &field);
    ReportText *addVariable(const QString &name, const QRectF &mm);
    ReportText *addSystemVariable(const QString &name, const QRectF &mm,
                                  ReportText::SystemVariable variable);
    ReportText *addDBMemo(const QString &name, const QRectF &mm, ReportPipeline *pipeline,
                          const QString &field);
    ReportRichText *addDBRichText(const QString &name, const QRectF &mm,
                                  ReportPipeline *pipeline, const QString &field);
    ReportPicture *addDBImage(const QString &name, const QRectF &mm, ReportPipeline *pipeline,
                              const QString &field);
    ReportLine *addLine(const QString &name, const QRectF &mm);
    ReportRegion *addRegion(const QString &name, const QRectF &mm);
    ReportSubReport *addSubReport(const QString &name, const QRectF &mm);

private:
    template<typename T> T *take(std::unique_ptr<T> object);

    Kind m_kind;
    QString m_name;
    double m_height;
    std::vector<std::unique_ptr<ReportObject>> m_objects;
};

} // namespace kit
