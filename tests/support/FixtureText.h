#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::test {

// RTF of the paragraphs, one each, in Arial of the given size, as the program stores texts.
QByteArray rtfParagraphs(const QStringList &paragraphs, int points = 10);

// A text as an SQL literal: 'it''s'.
QString sqlText(const QString &text);
// Bytes as an SQL blob literal: X'ffd8...'.
QString sqlBlob(const QByteArray &bytes);

} // namespace velmora::test
