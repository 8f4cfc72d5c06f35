#pragma once

#include <QByteArrayView>

namespace kit {

// The control words the reader acts on; everything else is Unknown and ignored.
enum class RtfKeyword {
    Unknown,
    // document and tables
    Rtf, Ansicpg, Deff, Fonttbl, F, Fcharset, Cpg, Colortbl, Red, Green, Blue,
    // character
    Plain, B, I, Ul, Ulnone, Strike, Hidden, Fs, Cf, Highlight, Cb, Super, Sub, Nosupersub, Up,
    Dn, U, Uc,
    // paragraph
    Pard, Par, Sect, Line, Tab, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Sl, Slmult,
    // tab stops
    Tx, Tb, Tqr, Tqc, Tqdec, Tldot, Tlmdot, Tlhyph, Tlul, Tlth, Tleq,
    // special characters
    Emdash, Endash, Emspace, Enspace, Qmspace, Bullet, Lquote, Rquote, Ldblquote, Rdblquote,
    // fields and pictures
    Fldinst, Fldrslt, Pict, Pngblip, Jpegblip, Picwgoal, Pichgoal, Picscalex, Picscaley,
    Shppict, Nonshppict,
    // tables
    Trowd, Cellx, Intbl, Cell, Row, Nestcell, Nestrow,
    // lists
    Listtable, Listoverridetable, List, Listlevel, Levelnfc, Listid, Listoverride, Ls, Ilvl,
    Listtext, Pntext, Pn, Pnlvlblt, Pnlvlbody, Pndec, Pnucltr, Pnlcltr, Pnucrm, Pnlcrm,
    // destinations dropped whole
    SkipDestination,
};

RtfKeyword rtfKeyword(QByteArrayView word);

} // namespace kit
