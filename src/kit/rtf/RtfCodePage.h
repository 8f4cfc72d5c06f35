#pragma once

#include <QChar>

#include <array>
#include <memory>
#include <vector>

namespace kit {

// Decodes the bytes of one Windows code page. Qt 6.4 offers no legacy code pages without ICU
// in QStringDecoder, so the tables are filled once per code page from the C library's iconv.
// Double-byte code pages (932, 936, 949, 950, 1361) get a table of all byte pairs.
class RtfCodePage
{
public:
    // The shared decoder of a code page; 1252 stands in for unknown ones. Thread-safe.
    static const RtfCodePage &get(int codePage);
    // The code page an \fcharset value stands for; 0 when it names none (use the default).
    static int forCharset(int charset);

    int number() const { return m_number; }
    bool isLeadByte(unsigned char byte) const { return m_lead[byte]; }
    char16_t decode(unsigned char byte) const { return m_table[byte]; }
    char16_t decode(unsigned char lead, unsigned char trail) const;

    explicit RtfCodePage(int number);

private:
    int m_number;
    std::array<char16_t, 256> m_table{};
    std::array<bool, 256> m_lead{};
    std::vector<char16_t> m_pairs;      // lead << 8 | trail; empty for single-byte pages
};

} // namespace kit
