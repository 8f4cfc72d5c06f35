#include "RtfLexer.h"

#include <limits>

namespace kit {

namespace {

constexpr int maxWordLength = 32;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void RtfLexer::next(RtfToken &token)
{
    token.hasParameter = false;
    token.parameter = 0;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            token.kind = RtfToken::Kind::GroupStart;
            return;
        case '}':
            ++m_pos;
            token.kind = RtfToken::Kind::GroupEnd;
            return;
        case '\\':
            readControl(token);
            return;
        case '\r':
        case '\n':
            ++m_pos;
            continue;
        default: {
            const qsizetype start = m_pos;
            while (m_pos < m_size) {
                const char d = m_data[m_pos];
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n')
                    break;
                ++m_pos;
            }
            token.kind = RtfToken::Kind::Text;
            token.data = QByteArrayView(m_data + start, m_pos - start);
            return;
        }
        }
    }
    token.kind = RtfToken::Kind::End;
}

void RtfLexer::readControl(RtfToken &token)
{
    ++m_pos;    // the backslash
    if (m_pos >= m_size) {
        m_damaged = true;
        token.kind = RtfToken::Kind::End;
        return;
    }
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            const int high = m_pos < m_size ? hexValue(m_data[m_pos]) : -1;
            const int low = m_pos + 1 < m_size ? hexValue(m_data[m_pos + 1]) : -1;
            if (high < 0 || low < 0) {
                m_damaged = true;
                token.kind = RtfToken::Kind::Text;
                token.data = QByteArrayView();
                return;
            }
            m_pos += 2;
            token.kind = RtfToken::Kind::HexByte;
            token.byte = static_cast<unsigned char>(high * 16 + low);
            return;
        }
        token.kind = RtfToken::Kind::ControlSymbol;
        token.byte = static_cast<unsigned char>(c);
        return;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_size && isLetter(m_data[m_pos]))
        ++m_pos;
    // Over-long words are kept whole but can match no keyword.
    token.word = QByteArrayView(m_data + start, m_pos - start);
    if (token.word.size() > maxWordLength)
        m_damaged = true;
    bool negative = false;
    if (m_pos < m_size && m_data[m_pos] == '-' && m_pos + 1 < m_size
        && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_size && isDigit(m_data[m_pos])) {
        long long value = 0;
        while (m_pos < m_size && isDigit(m_data[m_pos])) {
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            value = -value;
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min())
            value = std::numeric_limits<int>::min();
        token.hasParameter = true;
        token.parameter = int(value);
    }
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;
    token.kind = RtfToken::Kind::ControlWord;
    if (token.word == "bin") {
        // A negative count is no length at all: nothing is taken as data.
        if (token.hasParameter && token.parameter < 0)
            m_damaged = true;
        qsizetype length = token.hasParameter && token.parameter > 0 ? token.parameter : 0;
        if (length > m_size - m_pos) {
            m_damaged = true;
            length = m_size - m_pos;
        }
        token.kind = RtfToken::Kind::Binary;
        token.data = QByteArrayView(m_data + m_pos, length);
        m_pos += length;
    }
}

bool RtfLexer::skipGroup()
{
    long long depth = 1;
    RtfToken token;
    while (true) {
        next(token);
        switch (token.kind) {
        case RtfToken::Kind::End:
            m_damaged = true;
            return false;
        case RtfToken::Kind::GroupStart:
            ++depth;
            break;
        case RtfToken::Kind::GroupEnd:
            if (--depth == 0)
                return true;
            break;
        default:
            break;
        }
    }
}

} // namespace kit
