#pragma once

#include "RtfKeyword.h"

#include <QHash>

#include <vector>

namespace kit {

// The style sheet: the formatting words of each paragraph style (\sN) and character style
// (\csN), to be replayed where the text names a style. Writers such as LibreOffice give a
// paragraph only what differs from its style.
class RtfStyleSheet
{
public:
    static constexpr int maxWords = 65536;      // over all styles
    static constexpr int maxBasedOn = 8;        // styles based on styles

    struct Word
    {
        RtfKeyword keyword = RtfKeyword::Unknown;
        int parameter = 0;
        bool hasParameter = false;
    };

    void beginEntry();
    // A word of the entry being read; false when the sheet is full.
    bool word(RtfKeyword keyword, int parameter, bool hasParameter);
    void endEntry();

    // The words of a style, those of the styles it is based on first.
    std::vector<Word> words(bool character, int style) const;

private:
    struct Style
    {
        std::vector<Word> words;
        int basedOn = -1;
    };

    QHash<int, Style> m_paragraph;
    QHash<int, Style> m_character;
    Style m_entry;
    enum class Kind { Paragraph, Character, Other } m_kind = Kind::Paragraph;
    int m_index = 0;
    int m_total = 0;
};

} // namespace kit
