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
    Dn, U, Uc, Scaps, Caps,
    // paragraph
    Pard, Par, Sect, Line, Tab, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Sl, Slmult, Page, Pagebb,
    // page set-up, of the document and of its section
    Paperw, Paperh, Margl, Margr, Margt, Margb, Landscape, Sectd, Pgwsxn, Pghsxn, Marglsxn,
    Margrsxn, Margtsxn, Margbsxn, Lndscpsxn,
    // tab stops
    Tx, Tb, Tqr, Tqc, Tqdec, Tldot, Tlmdot, Tlhyph, Tlul, Tlth, Tleq,
    // special characters
    Emdash, Endash, Emspace, Enspace, Qmspace, Bullet, Lquote, Rquote, Ldblquote, Rdblquote,
    // fields and pictures
    Fldinst, Fldrslt, Pict, Pngblip, Jpegblip, Picwgoal, Pichgoal, Picscalex, Picscaley,
    Shppict, Nonshppict,
    // tables
    Trowd, Cellx, Intbl, Cell, Row, Nestcell, Nestrow, Itap, Nesttableprops, Trleft, Clmgf,
    Clmrg, Clvmgf, Clvmrg, Clbrdrt, Clbrdrl, Clbrdrb, Clbrdrr, Trbrdr, Brdrline, Brdrhair,
    Brdrnone, Brdrw,
    // lists
    Listtable, Listoverridetable, List, Listlevel, Levelnfc, Levelstartat, Leveltext, Listid,
    Listoverride, Ls, Ilvl, Listtext, Pntext, Pn, Pnlvlblt, Pnlvlbody, Pndec, Pnucltr, Pnlcltr,
    Pnucrm, Pnlcrm, Pnstart, Pntxta, Pntxtb, Pnf,
    // styles
    Stylesheet, S, Cs, Ds, Ts, Sbasedon,
    // destinations dropped whole
    SkipDestination,
};

RtfKeyword rtfKeyword(QByteArrayView word);

} // namespace kit
