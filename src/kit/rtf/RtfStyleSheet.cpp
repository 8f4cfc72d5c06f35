#include "RtfStyleSheet.h"

#include <algorithm>

namespace kit {

namespace {

// The words a style may carry into the text: formatting, not text or structure.
bool isFormatting(RtfKeyword keyword)
{
    using K = RtfKeyword;
    switch (keyword) {
    case K::F: case K::Fs: case K::B: case K::I: case K::Ul: case K::Ulnone: case K::Strike:
    case K::Scaps: case K::Caps: case K::Hidden: case K::Cf: case K::Highlight: case K::Cb:
    case K::Super: case K::Sub: case K::Nosupersub: case K::Up: case K::Dn:
    case K::Ql: case K::Qc: case K::Qr: case K::Qj: case K::Li: case K::Ri: case K::Fi:
    case K::Sb: case K::Sa: case K::Sl: case K::Slmult: case K::Pagebb:
    case K::Tx: case K::Tb: case K::Tqr: case K::Tqc: case K::Tqdec: case K::Tldot:
    case K::Tlmdot: case K::Tlhyph: case K::Tlul: case K::Tlth: case K::Tleq:
    case K::Ls: case K::Ilvl:
        return true;
    default:
        return false;
    }
}

} // namespace

void RtfStyleSheet::beginEntry()
{
    m_entry = Style{};
    m_kind = Kind::Paragraph;
    m_index = 0;
}

bool RtfStyleSheet::word(RtfKeyword keyword, int parameter, bool hasParameter)
{
    switch (keyword) {
    case RtfKeyword::S:
        m_kind = Kind::Paragraph;
        m_index = parameter;
        return true;
    case RtfKeyword::Cs:
        m_kind = Kind::Character;
        m_index = parameter;
        return true;
    case RtfKeyword::Ds: case RtfKeyword::Ts:
        m_kind = Kind::Other;
        return true;
    case RtfKeyword::Sbasedon:
        m_entry.basedOn = parameter;
        return true;
    default:
        break;
    }
    if (!isFormatting(keyword))
        return true;
    if (m_total >= maxWords)
        return false;
    ++m_total;
    m_entry.words.push_back({keyword, parameter, hasParameter});
    return true;
}

void RtfStyleSheet::endEntry()
{
    if (m_kind != Kind::Other)
        (m_kind == Kind::Character ? m_character : m_paragraph).insert(m_index, m_entry);
    m_entry = Style{};
}

std::vector<RtfStyleSheet::Word> RtfStyleSheet::words(bool character, int style) const
{
    const QHash<int, Style> &styles = character ? m_character : m_paragraph;
    std::vector<int> chain;
    for (int s = style; s >= 0 && chain.size() < size_t(maxBasedOn)
                        && std::find(chain.begin(), chain.end(), s) == chain.end();) {
        const auto it = styles.constFind(s);
        if (it == styles.constEnd())
            break;
        chain.push_back(s);
        s = it->basedOn;
    }
    std::vector<Word> result;
    for (auto s = chain.rbegin(); s != chain.rend(); ++s) {
        const std::vector<Word> &own = styles.value(*s).words;
        result.insert(result.end(), own.begin(), own.end());
    }
    return result;
}

} // namespace kit
