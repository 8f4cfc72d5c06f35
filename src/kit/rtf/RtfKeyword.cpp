#include "RtfKeyword.h"

#include <string_view>
#include <unordered_map>

namespace kit {

RtfKeyword rtfKeyword(QByteArrayView word)
{
    using K = RtfKeyword;
    static const std::unordered_map<std::string_view, RtfKeyword> keywords = {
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
        {"uc", K::Uc},
        {"pard", K::Pard}, {"par", K::Par}, {"sect", K::Sect}, {"line", K::Line},
        {"tab", K::Tab}, {"ql", K::Ql}, {"qc", K::Qc}, {"qr", K::Qr}, {"qj", K::Qj},
        {"li", K::Li}, {"lin", K::Li}, {"ri", K::Ri}, {"rin", K::Ri}, {"fi", K::Fi},
        {"sb", K::Sb}, {"sa", K::Sa}, {"sl", K::Sl}, {"slmult", K::Slmult},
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
        {"row", K::Row}, {"nestcell", K::Nestcell}, {"nestrow", K::Nestrow},
        {"listtable", K::Listtable}, {"listoverridetable", K::Listoverridetable},
        {"list", K::List}, {"listlevel", K::Listlevel}, {"levelnfc", K::Levelnfc},
        {"levelnfcn", K::Levelnfc}, {"listid", K::Listid}, {"listoverride", K::Listoverride},
        {"ls", K::Ls}, {"ilvl", K::Ilvl}, {"listtext", K::Listtext}, {"pntext", K::Pntext},
        {"pn", K::Pn}, {"pnlvlblt", K::Pnlvlblt}, {"pnlvlbody", K::Pnlvlbody},
        {"pndec", K::Pndec}, {"pnucltr", K::Pnucltr}, {"pnlcltr", K::Pnlcltr},
        {"pnucrm", K::Pnucrm}, {"pnlcrm", K::Pnlcrm},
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
        {"stylesheet", K::SkipDestination}, {"filetbl", K::SkipDestination},
        {"xmlnstbl", K::SkipDestination}, {"rsidtbl", K::SkipDestination},
        {"generator", K::SkipDestination}, {"latentstyles", K::SkipDestination},
        {"pgdsctbl", K::SkipDestination}, {"mmathPr", K::SkipDestination},
        {"template", K::SkipDestination}, {"userprops", K::SkipDestination},
        {"docvar", K::SkipDestination}, {"annotation", K::SkipDestination},
        {"atnid", K::SkipDestination}, {"atnauthor", K::SkipDestination},
        {"xe", K::SkipDestination}, {"tc", K::SkipDestination}, {"txe", K::SkipDestination},
        {"do", K::SkipDestination}, {"pnseclvl", K::SkipDestination},
        {"pntxta", K::SkipDestination}, {"pntxtb", K::SkipDestination},
        {"leveltext", K::SkipDestination}, {"levelnumbers", K::SkipDestination},
        {"listname", K::SkipDestination}, {"listpicture", K::SkipDestination},
        {"lfolevel", K::SkipDestination}, {"nonesttables", K::SkipDestination},
        {"panose", K::SkipDestination}, {"falt", K::SkipDestination},
        {"bkmkstart", K::SkipDestination}, {"bkmkend", K::SkipDestination},
        {"field", K::Unknown}, {"fonttblx", K::SkipDestination},
        {"background", K::SkipDestination}, {"private", K::SkipDestination},
        {"objdata", K::SkipDestination}, {"result", K::Unknown},
    };
    const auto it = keywords.find(std::string_view(word.data(), size_t(word.size())));
    return it == keywords.end() ? RtfKeyword::Unknown : it->second;
}

} // namespace kit
