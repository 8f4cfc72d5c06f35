#include "FixtureText.h"

#include <RtfModel.h>
#include <RtfWriter.h>

namespace velmora::test {

QByteArray rtfParagraphs(const QStringList &paragraphs, int points)
{
    kit::RtfDocument doc;
    kit::RtfCharFormat format;
    format.font = QStringLiteral("Arial");
    format.halfPoints = points * 2;
    for (const QString &p : paragraphs)
        doc.addParagraph(p, format);
    return kit::RtfWriter::write(doc);
}

QString sqlText(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString sqlBlob(const QByteArray &bytes)
{
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

} // namespace velmora::test
