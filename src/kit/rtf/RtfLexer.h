#pragma once

#include <QByteArrayView>

namespace kit {

struct RtfToken
{
    enum class Kind {
        End, GroupStart, GroupEnd, ControlWord, ControlSymbol, Text, HexByte, Binary
    };

    Kind kind = Kind::End;
    QByteArrayView word;        // control word without the backslash
    bool hasParameter = false;
    int parameter = 0;          // saturated to the int range
    QByteArrayView data;        // Text bytes (no CR/LF) or Binary payload
    unsigned char byte = 0;     // HexByte value or ControlSymbol character
};

// Splits RTF bytes into tokens, one at a time and without recursion. \binN payloads come as
// one Binary token. Malformed input (a bad \'hh, a truncated \bin) sets damaged().
class RtfLexer
{
public:
    explicit RtfLexer(QByteArrayView input) : m_data(input.data()), m_size(input.size()) {}

    void next(RtfToken &token);
    // Skips the rest of the current group, up to and including its closing brace. Returns
    // false when the input ended first.
    bool skipGroup();

    bool damaged() const { return m_damaged; }
    bool atEnd() const { return m_pos >= m_size; }
    qsizetype position() const { return m_pos; }

private:
    void readControl(RtfToken &token);

    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    bool m_damaged = false;
};

} // namespace kit
