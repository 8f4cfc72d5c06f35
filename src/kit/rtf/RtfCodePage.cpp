#include "RtfCodePage.h"

#include <QMutex>
#include <QMutexLocker>

#include <iconv.h>

#include <cerrno>

#include <map>

namespace kit {

namespace {

constexpr char16_t replacement = 0xFFFD;

const char *iconvName(int codePage)
{
    switch (codePage) {
    case 437: return "CP437";
    case 850: return "CP850";
    case 852: return "CP852";
    case 866: return "CP866";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    default: return nullptr;
    }
}

// Converts the given bytes to one UTF-16 code unit; returns false on an incomplete sequence
// (the byte is a lead byte), sets the unit to U+FFFD on anything else that fails.
bool convert(iconv_t cd, const char *bytes, size_t length, char16_t *unit)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
    char out[8] = {};
    char *inPtr = in;
    char *outPtr = out;
    size_t inLeft = length;
    size_t outLeft = sizeof out;
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (rc == size_t(-1) && errno == EINVAL) {
        *unit = replacement;
        return false;
    }
    if (rc == size_t(-1) || sizeof out - outLeft != 2) {
        *unit = replacement;
        return true;
    }
    *unit = char16_t(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
    return true;
}

} // namespace

RtfCodePage::RtfCodePage(int number)
    : m_number(number)
{
    for (int b = 0; b < 128; ++b)
        m_table[b] = char16_t(b);
    const char *name = iconvName(number);
    iconv_t cd = name ? iconv_open("UTF-16LE", name) : iconv_t(-1);
    if (cd == iconv_t(-1)) {
        // Without iconv at least Latin-1 comes through.
        for (int b = 128; b < 256; ++b)
            m_table[b] = char16_t(b);
        return;
    }
    bool doubleByte = false;
    for (int b = 128; b < 256; ++b) {
        const char byte = char(b);
        m_lead[b] = !convert(cd, &byte, 1, &m_table[b]);
        doubleByte = doubleByte || m_lead[b];
    }
    if (doubleByte) {
        // All pairs at once: some 30,000 conversions, once per code page and run.
        m_pairs.assign(65536, replacement);
        for (int lead = 128; lead < 256; ++lead) {
            if (!m_lead[lead])
                continue;
            for (int trail = 0; trail < 256; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                convert(cd, bytes, 2, &m_pairs[size_t(lead << 8 | trail)]);
            }
        }
    }
    iconv_close(cd);
}

char16_t RtfCodePage::decode(unsigned char lead, unsigned char trail) const
{
    return m_pairs.empty() ? replacement : m_pairs[size_t(lead << 8 | trail)];
}

const RtfCodePage &RtfCodePage::get(int codePage)
{
    static QMutex mutex;
    static std::map<int, std::unique_ptr<RtfCodePage>> pages;
    if (!iconvName(codePage))
        codePage = 1252;
    QMutexLocker locker(&mutex);
    auto &page = pages[codePage];
    if (!page)
        page = std::make_unique<RtfCodePage>(codePage);
    return *page;
}

int RtfCodePage::forCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 1252;        // Symbol: bullets and the like, close enough for text
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

} // namespace kit
