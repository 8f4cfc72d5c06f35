#include "RtfKeyword.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kit {

namespace {

using K = RtfKeyword;

struct Entry
{
    std::string_view word;
    RtfKeyword keyword;
};

const Entry entries[] = {
    {"rtf", K::Rtf}, {"ansicpg", K::Ansicpg}, {"deff", K::Deff}, {"fonttbl", K::Fonttbl},
    {"f", K::F}, {"fcharset", K::Fcharset}, {"cpg", K::Cpg}, {"colortbl", K::Colortbl},
    {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue},
    {"plain", K::Plain}, {"b", K::B}, {"i", K::I}, {"ul", K::Ul}, {"uld", K::Ul},
    {"uldb", K::Ul}, {"uldash", K::Ul}, {"ulw", K::Ul}, {"ulth", K::Ul}, {"ulwave", K::Ul},
    {"ulnone", K::Ulnone}, {"strike", K::Strike}, {"v", K::Hidden}, {"striked", K::Strike},
    {"fs", K::Fs},
    {"cf", K::Cf}, {"highlight", K::Highlight}, {"cb", K::Cb}, {"chcbpat", K::Cb},
    {"super", K::Super}, {"sub", K::Sub}, {"nosupersub", K::Nosupersub}, {"up", K::Up},
    {"dn", K::Dn}, {"u", K::U},
    {"uc", K::Uc}, {"scaps", K::Scaps}, {"caps", K::Caps},
    {"pard", K::Pard}, {"par", K::Par}, {"sect", K::Sect}, {"line", K::Line},
    {"tab", K::Tab}, {"ql", K::Ql}, {"qc", K::Qc}, {"qr", K::Qr}, {"qj", K::Qj},
    {"li", K::Li}, {"lin", K::Li}, {"ri", K::Ri}, {"rin", K::Ri}, {"fi", K::Fi},
    {"sb", K::Sb}, {"sa", K::Sa}, {"sl", K::Sl}, {"slmult", K::Slmult},
    {"page", K::Page}, {"pagebb", K::Pagebb},
    {"paperw", K::Paperw}, {"paperh", K::Paperh}, {"margl", K::Margl}, {"margr", K::Margr},
    {"margt", K::Margt}, {"margb", K::Margb}, {"landscape", K::Landscape},
    {"sectd", K::Sectd}, {"pgwsxn", K::Pgwsxn}, {"pghsxn", K::Pghsxn},
    {"marglsxn", K::Marglsxn}, {"margrsxn", K::Margrsxn}, {"margtsxn", K::Margtsxn},
    {"margbsxn", K::Margbsxn}, {"lndscpsxn", K::Lndscpsxn},
    {"tx", K::Tx}, {"tb", K::Tb}, {"tqr", K::Tqr}, {"tqc", K::Tqc}, {"tqdec", K::Tqdec},
    {"tldot", K::Tldot}, {"tlmdot", K::Tlmdot}, {"tlhyph", K::Tlhyph}, {"tlul", K::Tlul},
    {"tlth", K::Tlth}, {"tleq", K::Tleq},
    {"emdash", K::Emdash}, {"endash", K::Endash}, {"emspace", K::Emspace},
    {"enspace", K::Enspace}, {"qmspace", K::Qmspace}, {"bullet", K::Bullet},
    {"lquote", K::Lquote}, {"rquote", K::Rquote}, {"ldblquote", K::Ldblquote},
    {"rdblquote", K::Rdblquote},
    {"fldinst", K::Fldinst}, {"fldrslt", K::Fldrslt}, {"pict", K::Pict},
    {"pngblip", K::Pngblip}, {"jpegblip", K::Jpegblip}, {"picwgoal", K::Picwgoal},
    {"pichgoal", K::Pichgoal}, {"picscalex", K::Picscalex}, {"picscaley", K::Picscaley},
    {"shppict", K::Shppict}, {"nonshppict", K::Nonshppict},
    {"trowd", K::Trowd}, {"cellx", K::Cellx}, {"intbl", K::Intbl}, {"cell", K::Cell},
    {"row", K::Row}, {"nestcell", K::Nestcell}, {"nestrow", K::Nestrow}, {"itap", K::Itap},
    {"nesttableprops", K::Nesttableprops}, {"trleft", K::Trleft}, {"clmgf", K::Clmgf},
    {"clmrg", K::Clmrg}, {"clvmgf", K::Clvmgf}, {"clvmrg", K::Clvmrg},
    {"clbrdrt", K::Clbrdrt}, {"clbrdrl", K::Clbrdrl}, {"clbrdrb", K::Clbrdrb},
    {"clbrdrr", K::Clbrdrr}, {"trbrdrt", K::Trbrdr}, {"trbrdrl", K::Trbrdr},
    {"trbrdrb", K::Trbrdr}, {"trbrdrr", K::Trbrdr}, {"trbrdrh", K::Trbrdr},
    {"trbrdrv", K::Trbrdr}, {"brdrs", K::Brdrline}, {"brdrth", K::Brdrline},
    {"brdrsh", K::Brdrline}, {"brdrdb", K::Brdrline}, {"brdrdot", K::Brdrline},
    {"brdrdash", K::Brdrline}, {"brdrdashsm", K::Brdrline}, {"brdrdashd", K::Brdrline},
    {"brdrdashdd", K::Brdrline}, {"brdrtriple", K::Brdrline}, {"brdrwavy", K::Brdrline},
    {"brdrwavydb", K::Brdrline}, {"brdrinset", K::Brdrline}, {"brdroutset", K::Brdrline},
    {"brdremboss", K::Brdrline}, {"brdrengrave", K::Brdrline}, {"brdrframe", K::Brdrline},
    {"brdrdashdotstr", K::Brdrline}, {"brdrhair", K::Brdrhair}, {"brdrnone", K::Brdrnone},
    {"brdrtbl", K::Brdrnone}, {"brdrnil", K::Brdrnone}, {"brdrw", K::Brdrw},
    {"listtable", K::Listtable}, {"listoverridetable", K::Listoverridetable},
    {"list", K::List}, {"listlevel", K::Listlevel}, {"levelnfc", K::Levelnfc},
    {"levelstartat", K::Levelstartat}, {"leveltext", K::Leveltext},
    {"levelnfcn", K::Levelnfc}, {"listid", K::Listid}, {"listoverride", K::Listoverride},
    {"ls", K::Ls}, {"ilvl", K::Ilvl}, {"listtext", K::Listtext}, {"pntext", K::Pntext},
    {"pn", K::Pn}, {"pnlvlblt", K::Pnlvlblt}, {"pnlvlbody", K::Pnlvlbody},
    {"pndec", K::Pndec}, {"pnucltr", K::Pnucltr}, {"pnlcltr", K::Pnlcltr},
    {"pnucrm", K::Pnucrm}, {"pnlcrm", K::Pnlcrm}, {"pnstart", K::Pnstart},
    {"pntxta", K::Pntxta}, {"pntxtb", K::Pntxtb}, {"pnf", K::Pnf},
    // Text-bearing destinations that are not part of the visible body.
    {"info", K::SkipDestination}, {"header", K::SkipDestination},
    {"headerl", K::SkipDestination}, {"headerr", K::SkipDestination},
    {"headerf", K::SkipDestination}, {"footer", K::SkipDestination},
    {"footerl", K::SkipDestination}, {"footerr", K::SkipDestination},
    {"footerf", K::SkipDestination}, {"footnote", K::SkipDestination},
    {"shp", K::SkipDestination}, {"shpinst", K::SkipDestination},
    {"shprslt", K::SkipDestination}, {"object", K::SkipDestination},
    {"datastore", K::SkipDestination}, {"themedata", K::SkipDestination},
    {"colorschememapping", K::SkipDestination}, {"revtbl", K::SkipDestination},
    {"stylesheet", K::Stylesheet}, {"s", K::S}, {"cs", K::Cs},
    {"ds", K::Ds}, {"ts", K::Ts}, {"sbasedon", K::Sbasedon}, {"filetbl", K::SkipDestination},
    {"xmlnstbl", K::SkipDestination}, {"rsidtbl", K::SkipDestination},
    {"generator", K::SkipDestination}, {"latentstyles", K::SkipDestination},
    {"pgdsctbl", K::SkipDestination}, {"mmathPr", K::SkipDestination},
    {"template", K::SkipDestination}, {"userprops", K::SkipDestination},
    {"docvar", K::SkipDestination}, {"annotation", K::SkipDestination},
    {"atnid", K::SkipDestination}, {"atnauthor", K::SkipDestination},
    {"xe", K::SkipDestination}, {"tc", K::SkipDestination}, {"txe", K::SkipDestination},
    {"do", K::SkipDestination}, {"pnseclvl", K::SkipDestination},
    {"levelnumbers", K::SkipDestination},
    {"listname", K::SkipDestination}, {"listpicture", K::SkipDestination},
    {"lfolevel", K::SkipDestination}, {"nonesttables", K::SkipDestination},
    {"panose", K::SkipDestination}, {"falt", K::SkipDestination},
    {"bkmkstart", K::SkipDestination}, {"bkmkend", K::SkipDestination},
    {"field", K::Unknown}, {"fonttblx", K::SkipDestination},
    {"background", K::SkipDestination}, {"private", K::SkipDestination},
    {"objdata", K::SkipDestination}, {"result", K::Unknown},
};

std::uint32_t hash(const char *data, size_t size)
{
    // Control words are short and differ mostly at their ends (\margl, \margr, \clbrdrt,
    // \clbrdrb): the length and the first, second and last letters tell nearly all apart.
    if (size == 0)
        return 0;
    const auto at = [&](size_t i) { return std::uint32_t(static_cast<unsigned char>(data[i])); };
    const std::uint32_t h = std::uint32_t(size) * 0x9E3779B1u ^ at(0) * 0x85EBCA77u
                            ^ at(size > 1 ? 1 : 0) * 0xC2B2AE3Du ^ at(size - 1) * 0x27D4EB2Fu
                            ^ at(size / 2) * 0x165667B1u;
    return h ^ (h >> 15);
}

// An open-addressed table over the entries, built once: the lookup runs for every control word
// of every text, and std::unordered_map spent a fifth of the reading time in it.
class Table
{
public:
    Table()
    {
        m_slots.fill(-1);
        for (size_t i = 0; i < std::size(entries); ++i) {
            size_t slot = hash(entries[i].word.data(), entries[i].word.size()) & mask;
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = std::int16_t(i);
        }
    }

    RtfKeyword find(const char *data, size_t size) const
    {
        for (size_t slot = hash(data, size) & mask;; slot = (slot + 1) & mask) {
            const int i = m_slots[slot];
            if (i < 0)
                return RtfKeyword::Unknown;
            const std::string_view word = entries[i].word;
            if (word.size() == size && std::memcmp(word.data(), data, size) == 0)
                return entries[i].keyword;
        }
    }

private:
    static constexpr size_t mask = 1023;
    std::array<std::int16_t, mask + 1> m_slots;
};

static_assert(std::size(entries) < 512, "keep the table at most half full");

} // namespace

RtfKeyword rtfKeyword(QByteArrayView word)
{
    static const Table table;
    return table.find(word.data(), size_t(word.size()));
}

} // namespace kit
