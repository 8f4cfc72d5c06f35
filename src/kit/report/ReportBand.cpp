/*
 * Builds and owns a band's report objects. Each add method makes one object of the matching kind
 * and source, binds it to label text, a pipeline field or a system variable as needed, and appends
 * it through take(), which hands back a non-owning pointer. The band keeps its objects for its
 * whole life. The order of m_objects is the design order, which objects() reports and which the
 * composer uses to order objects within a tier.
 */
#include "ReportBand.h"

#include "ReportLine.h"
#include "ReportPicture.h"
#include "ReportRegion.h"
#include "ReportRichText.h"
#include "ReportSubReport.h"

namespace kit {

ReportBand::ReportBand(Kind kind, const QString &name, double heightMm)
    : m_kind(kind)
    , m_name(name)
    , m_height(heightMm)
{}

ReportBand::~ReportBand() = default;

std::vector<ReportObject *> ReportBand::objects() const
{
    std::vector<ReportObject *> out;
    out.reserve(m_objects.size());
    for (const auto &o : m_objects)
        out.push_back(o.get());
    return out;
}

ReportObject *ReportBand::object(const QString &name) const
{
    // This is a linear search. With duplicate names the first one added wins, and an unknown name
    // gives nullptr.
    for (const auto &o : m_objects) {
        if (o->name() == name)
            return o.get();
    }
    return nullptr;
}

template<typename T> T *ReportBand::take(std::unique_ptr<T> object)
{
    // The raw pointer is read before the move, because the unique_ptr is empty afterwards.
    T *raw = object.get();
    m_objects.push_back(std::move(object));
    return raw;
}

ReportText *ReportBand::addLabel(const QString &name, const QRectF &mm, const QString &text)
{
    auto *label = take(std::make_unique<ReportText>(ReportText::Source::Label, name, mm));
    // A label's text is fixed at design time. The field-bound kinds below are instead tied to a
    // pipeline and a field.
    label->setText(text);
    return label;
}

ReportText *ReportBand::addDBText(const QString &name, const QRectF &mm,
                                  ReportPipeline *pipeline, const QString &field)
{
    auto *text = take(std::make_unique<ReportText>(ReportText::Source::Field, name, mm));
    text->setData(pipeline, field);
    return text;
}

ReportText *ReportBand::addVariable(const QString &name, const QRectF &mm)
{
    // A variable gets no content here; the composer calls calculate() on it each time its band
    // prints.
    return take(std::make_unique<ReportText>(ReportText::Source::Variable, name, mm));
}

ReportText *ReportBand::addSystemVariable(const QString &name, const QRectF &mm,
                                          ReportText::SystemVariable variable)
{
    auto *text = take(
        std::make_unique<ReportText>(ReportText::Source::SystemVariable, name, mm));
    // The variable chosen here decides how the composer fills the text, for example the print date
    // or a page number.
    text->setSystemVariable(variable);
    return text;
}

ReportText *ReportBand::addDBMemo(const QString &name, const QRectF &mm,
                                  ReportPipeline *pipeline, const QString &field)
{
    auto *memo = take(std::make_unique<ReportText>(ReportText::Source::Memo, name, mm));
    memo->setData(pipeline, field);
    return memo;
}

ReportRichText *ReportBand::addDBRichText(const QString &name, const QRectF &mm,
                                          ReportPipeline *pipeline, const QString &field)
{
    auto *rich = take(std::make_unique<ReportRichText>(name, mm));
    rich->setData(pipeline, field);
    return rich;
}

ReportPicture *ReportBand::addDBImage(const QString &name, const QRectF &mm,
                                      ReportPipeline *pipeline, const QString &field)
{
    auto *picture = take(std::make_unique<ReportPicture>(name, mm));
    picture->setData(pipeline, field);
    return picture;
}

ReportLine *ReportBand::addLine(const QString &name, const QRectF &mm)
{
    return take(std::make_unique<ReportLine>(name, mm));
}

ReportRegion *ReportBand::addRegion(const QString &name, const QRectF &mm)
{
    return take(std::make_unique<ReportRegion>(name, mm));
}

ReportSubReport *ReportBand::addSubReport(const QString &name, const QRectF &mm)
{
    return take(std::make_unique<ReportSubReport>(name, mm));
}

} // namespace kit
