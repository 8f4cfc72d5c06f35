#include "WordScanner.h"

#include <QRegularExpression>

namespace kit {

namespace {

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == QChar::ParagraphSeparator
           || c == u'\n';
}

} // namespace

WordScanner::WordScanner(bool keepInternet, bool keepAbbreviations)
    : m_keepInternet(keepInternet)
    , m_keepAbbreviations(keepAbbreviations)
{
}

bool WordScanner::isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

qsizetype WordScanner::wordEnd(const QString &text, qsizetype pos)
{
    qsizetype i = pos;
    while (i < text.size()) {
        if (isWordChar(text.at(i))) {
            ++i;
        } else if (isApostrophe(text.at(i)) && i + 1 < text.size()
                   && text.at(i + 1).isLetter()) {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

// Addresses and abbreviations hold no blanks: the regular expressions see only the run of
// non-blank characters at `pos`, as a string of its own. Matching inside the whole text would
// have PCRE check the whole text again at every word, which makes a check quadratic.
static QString runAt(const QString &text, qsizetype pos)
{
    qsizetype end = pos;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    return text.mid(pos, end - pos);
}

qsizetype WordScanner::matchInternet(const QString &text, qsizetype pos) const
{
    static const QRegularExpression address(
        QStringLiteral(R"((?:(?:https?|ftp)://|www\.)[^\s<>"]+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString run = runAt(text, pos);
    const auto m = address.match(run, 0, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return 0;
    qsizetype len = m.capturedLength();
    // Sentence punctuation after an address is not part of it.
    while (len > 0 && QStringLiteral(".,;:!?)").contains(text.at(pos + len - 1)))
        --len;
    return len;
}

qsizetype WordScanner::matchAbbreviation(const QString &text, qsizetype pos) const
{
    static const QRegularExpression dotted(QStringLiteral(R"((?:\p{L}{1,4}\.){2,})"));
    const auto m = dotted.match(runAt(text, pos), 0, QRegularExpression::NormalMatch,
                                QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return 0;
    const qsizetype end = pos + m.capturedLength();
    // "end.Start." is two words run together, not an abbreviation.
    if (end < text.size() && isWordChar(text.at(end)))
        return 0;
    return m.capturedLength();
}

QList<WordScanner::Token> WordScanner::scan(const QString &text) const
{
    QList<Token> tokens;
    qsizetype i = 0;
    qsizetype previousEnd = 0;
    bool sentenceStart = true;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (!isWordChar(c)) {
            if (endsSentence(c))
                sentenceStart = true;
            else if (!c.isSpace() && !QStringLiteral("\"'()[]\u201c\u2018").contains(c))
                sentenceStart = false;
            ++i;
            continue;
        }
        Token token;
        token.position = i;
        qsizetype len = m_keepInternet ? matchInternet(text, i) : 0;
        if (len > 0) {
            token.kind = Token::Kind::Internet;
        } else if (m_keepAbbreviations && (len = matchAbbreviation(text, i)) > 0) {
            token.kind = Token::Kind::Abbreviation;
        } else {
            len = wordEnd(text, i) - i;
        }
        token.length = len;
        token.sentenceStart = sentenceStart;
        token.gapBefore = i - previousEnd;
        bool blanks = !tokens.isEmpty();
        for (qsizetype g = previousEnd; g < i && blanks; ++g)
            blanks = text.at(g) == u' ' || text.at(g) == u'\t';
        token.onlySpaceBefore = blanks;
        token.followedByPeriod = i + len < text.size() && text.at(i + len) == u'.';
        tokens.append(token);
        i += len;
        previousEnd = i;
        sentenceStart = false;
    }
    return tokens;
}

} // namespace kit
