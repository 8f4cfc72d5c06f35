#include "RtfHangingTab.h"

#include "RtfFormatProperties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kit {

namespace {

// Closer than this, a stop of the paragraph's own stands where the hanging one would.
constexpr double samePlace = 0.5;

} // namespace

void setHangingTab(QTextBlockFormat *format, bool listed)
{
    QList<QTextOption::Tab> tabs = format->tabPositions();
    if (format->hasProperty(RtfHangingTab)) {
        const double old = format->doubleProperty(RtfHangingTab);
        // One the user moved is a stop of the paragraph's own now.
        tabs.removeIf([old](const QTextOption::Tab &tab) {
            return tab.type == QTextOption::LeftTab && tab.position == old;
        });
        format->clearProperty(RtfHangingTab);
    }
    // Stops count from where the first line starts: the left indent is as far on.
    const double hanging = -format->textIndent();
    if (!listed && hanging > 0) {
        const auto own = std::find_if(tabs.begin(), tabs.end(), [&](const QTextOption::Tab &t) {
            return t.position > hanging - samePlace;
        });
        if (own == tabs.end() || own->position >= hanging + samePlace) {
            tabs.insert(own, QTextOption::Tab(hanging, QTextOption::LeftTab));
            format->setProperty(RtfHangingTab, hanging);
        }
    }
    if (tabs.isEmpty())
        format->clearProperty(QTextFormat::TabPositions);
    else
        format->setTabPositions(tabs);
}

void settleHangingTabs(const QTextCursor &range)
{
    QTextDocument *doc = range.document();
    if (!doc)
        return;
    const QTextBlock last = doc->findBlock(range.selectionEnd());
    for (QTextBlock block = doc->findBlock(range.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        setHangingTab(&format, block.textList() != nullptr);
        if (format != block.blockFormat())
            QTextCursor(block).setBlockFormat(format);
        if (block == last)
            break;
    }
}

void mergeParagraphFormat(QTextCursor cursor, const QTextBlockFormat &format)
{
    cursor.beginEditBlock();
    cursor.mergeBlockFormat(format);
    settleHangingTabs(cursor);
    cursor.endEditBlock();
}

} // namespace kit
