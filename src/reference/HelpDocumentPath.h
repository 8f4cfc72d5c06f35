#pragma once

#include <QString>

// Where a row of HelpDocs leads. The catalogue names a document by folder and name in the
// form the program has always used:
//
//     AppPath + "HelpResources\" + DocPath + DocName + ".PDF" (or ".RTF")
//
// On this platform backslashes are folder separators, and where no file has the exact name,
// one whose extension differs only in letter case is taken ("Cooling Log.pdf").
//
// DocPath and DocName come from the database, so they are not trusted: a path that leaves the
// HelpResources folder (a ".." step, an absolute path, a symbolic link to a place outside it)
// or that is longer than the 255 characters the desktop was ever handed is refused, with a
// message naming the document. So is a PDF document whose file is there but holds no PDF (a
// damaged copy): the desktop would hand it to some other program, or to none. A document that
// is merely missing is not refused here: the desktop reports it.
class HelpDocumentPath
{
public:
    static constexpr int MaxLength = 255;

    struct Result
    {
        QString path;    // the file to hand to the desktop; empty when refused
        QString refusal; // the message to show; empty when the path may be opened

        bool isRefused() const { return !refusal.isEmpty(); }
    };

    // appPath ends in a folder separator; extension is ".PDF" or ".RTF".
    static Result resolve(const QString &appPath, const QString &docPath, const QString &docName,
                          const QString &extension);

    // How a refusal names the document: its folder, name and extension as the catalogue gives
    // them, shortened in the middle when it is too long to read in a message.
    static QString documentName(const QString &docPath, const QString &docName,
                                const QString &extension);
};
