#pragma once

class QTextBlockFormat;
class QTextCursor;

namespace kit {

// Word and LibreOffice stop a tab at the left indent of a paragraph whose first line hangs
// out of it, where no stop of its own is. Qt has no such stop, so the paragraph's format
// carries it (marked RtfHangingTab, never written back), wherever the paragraph comes from.

// Puts the stop in a paragraph's format, in place of one it carried for an earlier indent; a
// list item (`listed`) or a paragraph whose first line does not hang gets none.
void setHangingTab(QTextBlockFormat *format, bool listed);

// The same for each paragraph of the range, after an editor changed their indents, stops or
// lists. An edit block open at the time takes the changes.
void settleHangingTabs(const QTextCursor &range);

// Merges an indent, spacing or tab-stop change of an editor into the paragraphs of the
// cursor's selection, as one step of undo, and settles their stops at the left indent.
void mergeParagraphFormat(QTextCursor cursor, const QTextBlockFormat &format);

} // namespace kit
