#pragma once

#include <QByteArray>

class QTextDocument;

// RTF of a memo field to and from a QTextDocument, through the shared RTF codec when the build
// has it; otherwise a plain-text reading of the RTF and a plain RTF writer stand in.
bool memoToDocument(const QByteArray &rtf, QTextDocument *document);
QByteArray documentToMemo(const QTextDocument &document);
