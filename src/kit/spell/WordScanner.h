#pragma once

#include <QList>
#include <QString>

namespace kit {

// Splits running text into the pieces a spell checker looks at: words, and (when asked for)
// internet addresses and dotted abbreviations, which are kept whole so they can be skipped.
class WordScanner
{
public:
    struct Token
    {
        enum class Kind { Word, Internet, Abbreviation };

        qsizetype position = 0;
        qsizetype length = 0;
        Kind kind = Kind::Word;
        bool sentenceStart = false;   // first word of the text or after . ! ?
        bool followedByPeriod = false;
        qsizetype gapBefore = 0;      // characters since the previous token
        bool onlySpaceBefore = false; // the gap is blanks only (same line)
    };

    WordScanner(bool keepInternet, bool keepAbbreviations);

    QList<Token> scan(const QString &text) const;

    static bool isWordChar(QChar c);

private:
    qsizetype matchInternet(const QString &text, qsizetype pos) const;
    qsizetype matchAbbreviation(const QString &text, qsizetype pos) const;
    static qsizetype wordEnd(const QString &text, qsizetype pos);

    bool m_keepInternet;
    bool m_keepAbbreviations;
};

} // namespace kit
