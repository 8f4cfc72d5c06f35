#pragma once

#include "ReportObject.h"

#include <QByteArray>

namespace kit {

// A database picture: the bytes of a blob field, centred in the box and scaled to it with its
// aspect ratio kept. With a graphic type ("JPEG") the bytes are read as that format only;
// without one the format is told from the bytes. Bytes that hold no such picture print
// nothing.
class ReportPicture : public ReportObject
{
public:
    ReportPicture(const QString &name, const QRectF &geometryMm);

    QByteArray graphicType() const { return m_graphicType; }
    void setGraphicType(const QByteArray &type) { m_graphicType = type; }

private:
    QByteArray m_graphicType;
};

} // namespace kit
