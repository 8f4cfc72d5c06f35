#include "LiveSpelling.h"

#include "SpellChecker.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace kit {

namespace {

constexpr int defaultDelayMs = 400;
constexpr int maxMenuSuggestions = 8;
// Up to this many places, the view is given all of them.
constexpr qsizetype maxShownMarks = 100;
// Beyond it, those on screen and this many before and after them.
constexpr qsizetype shownAroundView = 40;

} // namespace

LiveSpelling::LiveSpelling(SpellChecker *checker, QTextEdit *editor)
    : QObject(editor)
    , m_checker(checker)
    , m_editor(editor)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(defaultDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &LiveSpelling::recheckEdits);
    connect(editor->document(), &QTextDocument::contentsChanged, this,
            &LiveSpelling::scheduleRecheck);
    connect(editor->document(), &QTextDocument::contentsChange, this,
            &LiveSpelling::contentsChange);
    connect(checker, &SpellChecker::dictionaryChanged, this, &LiveSpelling::checkerChanged);
    connect(checker, &SpellChecker::optionsChanged, this, &LiveSpelling::checkerChanged);
    // Scrolled, the view needs the underlines of what comes into sight.
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &LiveSpelling::showMarks);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &LiveSpelling::showMarks);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    m_marks.reset(editor->document()->characterCount());
    scheduleRecheck();
}

LiveSpelling::~LiveSpelling()
{
    if (editor() && !m_shown.isEmpty())
        editor()->setExtraSelections({});
}

void LiveSpelling::setEnabled(bool enabled)
{
    m_enabled = enabled;
    recheckNow();
}

void LiveSpelling::setDelay(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}

void LiveSpelling::scheduleRecheck()
{
    m_timer.start();
}

void LiveSpelling::checkerChanged()
{
    m_checkAll = true;
    scheduleRecheck();
}

bool LiveSpelling::isActive() const
{
    return m_enabled && editor() && !editor()->isReadOnly() && m_checker->options().liveSpelling;
}

void LiveSpelling::recheckNow()
{
    m_checkAll = true;
    recheckEdits();
}

void LiveSpelling::recheckEdits()
{
    m_timer.stop();
    if (!editor())
        return;
    QTextDocument *doc = editor()->document();
    if (!isActive()) {
        // Switched on again, it starts from the whole text.
        m_checkAll = true;
        m_marks.reset(doc->characterCount());
    } else if (m_checkAll || !m_marks.followedEdits(doc->characterCount())) {
        m_checkAll = false;
        std::vector<SpellIssue> issues;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            appendIssues(block, issues);
        m_marks.reset(doc->characterCount(), std::move(issues));
    } else {
        checkEditedBlocks();
    }
    showMarks();
    emit rechecked();
}

// Each paragraph is checked on its own, as the whole text is: what is found in one never
// depends on another, so the paragraphs that no edit touched keep their places as they are.
void LiveSpelling::checkEditedBlocks()
{
    QTextDocument *doc = editor()->document();
    const int last = doc->characterCount() - 1;
    int checkedUpTo = 0;
    for (const SpellMarks::Range &edit : m_marks.takeEdits()) {
        QTextBlock block = doc->findBlock(qBound(0, qMax(edit.from, checkedUpTo), last));
        const QTextBlock end = doc->findBlock(qBound(0, edit.to, last));
        if (!block.isValid() || !end.isValid() || end.position() < checkedUpTo)
            continue;
        const int from = block.position();
        std::vector<SpellIssue> issues;
        for (; block.isValid() && block.position() <= end.position(); block = block.next())
            appendIssues(block, issues);
        checkedUpTo = end.position() + end.length();
        m_marks.replace(from, checkedUpTo, std::move(issues));
    }
}

void LiveSpelling::appendIssues(const QTextBlock &block, std::vector<SpellIssue> &issues) const
{
    const int at = block.position();
    for (SpellIssue issue : m_checker->check(block.text())) {
        issue.position += at;
        if (!isIgnoredAt(issue.position, issue.length))
            issues.push_back(std::move(issue));
    }
}

// A long text can hold thousands of places. The view is given those on screen and a number
// on either side, so that neither handing them over nor painting grows with the text; moving
// the text brings the others.
void LiveSpelling::showMarks()
{
    QTextEdit *edit = editor();
    // An edit that went unreported leaves places that may lie outside the text until the
    // next check, which checks the whole text.
    if (!edit || !m_marks.followedEdits(edit->document()->characterCount()))
        return;
    const std::vector<SpellIssue> &places = m_marks.places();
    const auto count = qsizetype(places.size());
    qsizetype first = 0;
    qsizetype last = count;
    if (count > maxShownMarks) {
        // The layout's own hit test: a cursor from the editor would measure its line as well.
        // A point in the document's margin above the text is answered with no sure position.
        const QScrollBar *across = edit->horizontalScrollBar();
        const int x = edit->isRightToLeft() ? across->maximum() - across->value()
                                            : across->value();
        const QRectF view = QRectF(edit->viewport()->rect())
                                .translated(x, edit->verticalScrollBar()->value());
        const qreal margin = edit->document()->documentMargin();
        const QPointF topLeft(qMax(view.left(), margin), qMax(view.top(), margin));
        const QAbstractTextDocumentLayout *layout = edit->document()->documentLayout();
        first = m_marks.firstEndingFrom(layout->hitTest(topLeft, Qt::FuzzyHit));
        last = m_marks.firstStartingAfter(layout->hitTest(view.bottomRight(), Qt::FuzzyHit));
        if (m_shownRevision == m_marks.revision() && first >= m_shownFirst
            && last <= m_shownLast)
            return;
        first = qMax(qsizetype(0), first - shownAroundView);
        last = qMin(count, last + shownAroundView);
    }
    if (m_shownRevision == m_marks.revision() && first == m_shownFirst && last == m_shownLast)
        return;
    m_shownRevision = m_marks.revision();
    m_shownFirst = first;
    m_shownLast = last;
    // A cursor is made and placed at some cost (it measures where its line puts it): the
    // underlines shown already are taken over where their places stay. Their cursors have
    // followed the edits on their own.
    QHash<int, QTextCursor> shown;
    shown.reserve(m_shown.size());
    for (const QTextEdit::ExtraSelection &selection : std::as_const(m_shown))
        shown.insert(selection.cursor.selectionStart(), selection.cursor);
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    underline.setUnderlineColor(Qt::red);
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(last - first);
    for (qsizetype i = first; i < last; ++i) {
        const SpellIssue &place = places[size_t(i)];
        const QTextCursor cursor = shown.value(int(place.position));
        if (!cursor.isNull() && cursor.selectionEnd() == place.end())
            selections.append({cursor, underline});
        else
            selections.append({cursorOver(place), underline});
    }
    m_shown = selections;
    edit->setExtraSelections(selections);
}

QTextCursor LiveSpelling::cursorOver(const SpellIssue &issue) const
{
    QTextCursor cursor(editor()->document());
    cursor.setPosition(int(issue.position));
    cursor.setPosition(int(issue.end()), QTextCursor::KeepAnchor);
    return cursor;
}

QList<SpellIssue> LiveSpelling::issues() const
{
    const std::vector<SpellIssue> &places = m_marks.places();
    return QList<SpellIssue>(places.begin(), places.end());
}

std::optional<SpellIssue> LiveSpelling::issueAt(int documentPosition) const
{
    return m_marks.at(documentPosition);
}

void LiveSpelling::replaceMark(const QTextCursor &range, const QString &with)
{
    QTextCursor cursor = range;
    const QTextCharFormat format = [&] {
        QTextCursor first(cursor.document());
        first.setPosition(cursor.selectionStart() + 1);
        return first.charFormat();
    }();
    cursor.beginEditBlock();
    cursor.insertText(with, format);
    cursor.endEditBlock();
    recheckEdits();
}

void LiveSpelling::ignore(const QTextCursor &range)
{
    if (!range.hasSelection())
        return;
    m_ignored.append({range, range.selectedText()});
    m_marks.touch(range.selectionStart(), range.selectionEnd());
}

void LiveSpelling::ignoreHere(const QString &word)
{
    QList<QTextCursor> ranges;
    for (const SpellIssue &issue : m_marks.places()) {
        if (issue.kind != SpellIssue::Kind::Repeated && issue.word == word)
            ranges.append(cursorOver(issue));
    }
    for (const QTextCursor &range : std::as_const(ranges))
        ignore(range);
    recheckEdits();
}

bool LiveSpelling::isIgnoredAt(qsizetype position, qsizetype length) const
{
    // The text must be what was ignored: a word typed over or changed since is checked again.
    return std::any_of(m_ignored.cbegin(), m_ignored.cend(), [&](const Ignored &ignored) {
        return ignored.cursor.selectionStart() == position
               && ignored.cursor.selectionEnd() == position + length
               && ignored.cursor.selectedText() == ignored.text;
    });
}

QList<LiveSpelling::IgnoredRange> LiveSpelling::ignoredRanges() const
{
    QList<IgnoredRange> ranges;
    for (const Ignored &ignored : m_ignored) {
        if (ignored.cursor.selectedText() == ignored.text)
            ranges.append({ignored.cursor.selectionStart(), ignored.text});
    }
    return ranges;
}

void LiveSpelling::addIgnoredRanges(const QList<IgnoredRange> &ranges)
{
    if (!editor())
        return;
    QTextDocument *doc = editor()->document();
    for (const IgnoredRange &range : ranges) {
        QTextCursor cursor(doc);
        cursor.setPosition(qMin(range.position, doc->characterCount() - 1));
        cursor.setPosition(qMin(range.position + int(range.text.size()),
                                doc->characterCount() - 1),
                           QTextCursor::KeepAnchor);
        if (cursor.selectedText() == range.text && !isIgnoredAt(range.position,
                                                                 range.text.size()))
            ignore(cursor);
    }
    recheckEdits();
}

void LiveSpelling::contentsChange(int from, int removed, int added)
{
    m_marks.edited(from, removed, added);
    // One character typed that ends a word: a blank, a punctuation mark, a new paragraph.
    if (removed != 0 || added != 1 || !isActive())
        return;
    QTextDocument *doc = editor()->document();
    const QChar typed = doc->characterAt(from);
    if (typed.isLetterOrNumber() || typed == u'\'' || typed == QChar(0x2019) || typed == u'-')
        return;
    int start = from;
    while (start > 0) {
        const QChar c = doc->characterAt(start - 1);
        if (!c.isLetterOrNumber() && c != u'\'' && c != QChar(0x2019))
            break;
        --start;
    }
    if (start == from)
        return;
    QTextCursor word(doc);
    word.setPosition(start);
    word.setPosition(from, QTextCursor::KeepAnchor);
    const QString text = word.selectedText();
    if (m_checker->autoCorrection(text).isEmpty())
        return;
    // The word with the character that ended it: undone, the correction leaves the caret after
    // that character, where the user was typing. A new paragraph is left alone: written again,
    // it could come out with another paragraph format.
    if (typed != QChar::ParagraphSeparator)
        word.setPosition(from + 1, QTextCursor::KeepAnchor);
    // Not while the document is in the middle of this change: right after it.
    QMetaObject::invokeMethod(this, [this, word, text] { autoCorrect(word, text); },
                              Qt::QueuedConnection);
}

void LiveSpelling::autoCorrect(const QTextCursor &ended, const QString &typed)
{
    const QString with = m_checker->autoCorrection(typed);
    const QString text = ended.selectedText();
    if (!isActive() || with.isEmpty() || text.size() > typed.size() + 1
        || !text.startsWith(typed))
        return;
    const QString end = text.mid(typed.size());
    QTextDocument *doc = ended.document();
    QTextCursor at(doc);
    at.setPosition(ended.selectionStart() + 1);
    const QTextCharFormat wordFormat = at.charFormat();
    at.setPosition(ended.selectionEnd());
    const QTextCharFormat endFormat = at.charFormat();
    QTextCursor cursor = ended;
    cursor.beginEditBlock();
    cursor.insertText(with, wordFormat);
    if (!end.isEmpty())
        cursor.insertText(end, endFormat);
    cursor.endEditBlock();
    recheckEdits();
}

void LiveSpelling::replaceAll(const QString &word, const QString &with)
{
    if (!m_editor || word.isEmpty())
        return;
    QTextDocument *doc = editor()->document();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    QTextCursor found = doc->find(word, 0, QTextDocument::FindCaseSensitively
                                                | QTextDocument::FindWholeWords);
    while (!found.isNull()) {
        QTextCursor first(doc);
        first.setPosition(found.selectionStart() + 1);
        found.insertText(with, first.charFormat());
        found = doc->find(word, found.position(),
                          QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
    }
    edit.endEditBlock();
    m_checker->learn(word, with);
    recheckEdits();
}

QMenu *LiveSpelling::createMenu(int documentPosition, QWidget *parent)
{
    const auto found = m_marks.at(documentPosition);
    if (!found || !isActive())
        return nullptr;
    const SpellIssue issue = *found;
    // Follows what may change in the text while the menu is open.
    const QTextCursor range = cursorOver(issue);
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("liveSpellingMenu"));
    const QStringList suggestions = m_checker->suggestions(issue).mid(0, maxMenuSuggestions);
    const auto addIgnore = [this, menu](std::function<void()> slot) {
        QAction *once = menu->addAction(QStringLiteral("Ignore"));
        once->setObjectName(QStringLiteral("ignore"));
        connect(once, &QAction::triggered, this, std::move(slot));
    };
    if (issue.kind == SpellIssue::Kind::Repeated) {
        QAction *remove = menu->addAction(QStringLiteral("Delete Repeated Word"));
        remove->setObjectName(QStringLiteral("deleteRepeated"));
        connect(remove, &QAction::triggered, this,
                [this, range] { replaceMark(range, QString()); });
    } else if (suggestions.isEmpty()) {
        menu->addAction(QStringLiteral("(no suggestions)"))->setEnabled(false);
    }
    if (issue.kind != SpellIssue::Kind::Repeated) {
        for (const QString &suggestion : suggestions) {
            QAction *a = menu->addAction(suggestion);
            a->setObjectName(QStringLiteral("suggestion"));
            connect(a, &QAction::triggered, this, [this, range, word = issue.word, suggestion] {
                m_checker->learn(word, suggestion);
                replaceMark(range, suggestion);
            });
        }
    }
    menu->addSeparator();
    QAction *dialog = menu->addAction(QStringLiteral("Spelling..."));
    dialog->setObjectName(QStringLiteral("spellDialog"));
    connect(dialog, &QAction::triggered, this, [this] {
        // Queued, so that the menu is gone before the check's own loop starts.
        QMetaObject::invokeMethod(
            this, [this] { if (editor()) m_checker->checkEditor(editor()); },
            Qt::QueuedConnection);
    });
    if (issue.kind == SpellIssue::Kind::Repeated) {
        addIgnore([this, range] {
            ignore(range);
            recheckEdits();
        });
        return menu;
    }
    QMenu *autoCorrect = menu->addMenu(QStringLiteral("Auto-correct"));
    autoCorrect->setObjectName(QStringLiteral("autoCorrect"));
    autoCorrect->setEnabled(!suggestions.isEmpty());
    for (const QString &suggestion : suggestions) {
        connect(autoCorrect->addAction(suggestion), &QAction::triggered, this,
                [this, range, word = issue.word, suggestion] {
                    m_checker->addAutoCorrection(word, suggestion);
                    replaceMark(range, suggestion);
                });
    }
    QMenu *changeAll = menu->addMenu(QStringLiteral("Change All"));
    changeAll->setObjectName(QStringLiteral("changeAll"));
    changeAll->setEnabled(!suggestions.isEmpty());
    for (const QString &suggestion : suggestions) {
        connect(changeAll->addAction(suggestion), &QAction::triggered, this,
                [this, word = issue.word, suggestion] { replaceAll(word, suggestion); });
    }
    QAction *add = menu->addAction(QStringLiteral("Add to Dictionary"));
    add->setObjectName(QStringLiteral("add"));
    connect(add, &QAction::triggered, this,
            [this, word = issue.word] { m_checker->addWord(word); recheckNow(); });
    QAction *all = menu->addAction(QStringLiteral("Ignore All"));
    all->setObjectName(QStringLiteral("ignoreAll"));
    connect(all, &QAction::triggered, this,
            [this, word = issue.word] { m_checker->ignoreAll(word); recheckNow(); });
    addIgnore([this, word = issue.word] { ignoreHere(word); });
    return menu;
}

bool LiveSpelling::eventFilter(QObject *watched, QEvent *event)
{
    if (!editor())
        return false;
    if (watched == editor() && event->type() == QEvent::ReadOnlyChange) {
        recheckNow();
    } else if (watched == editor()->viewport() && event->type() == QEvent::Resize
               && !m_showQueued) {
        // After the editor has laid the text out for its new width.
        m_showQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { m_showQueued = false; showMarks(); }, Qt::QueuedConnection);
    } else if (watched == editor()->viewport() && event->type() == QEvent::ContextMenu) {
        auto *e = static_cast<QContextMenuEvent *>(event);
        const int position = editor()->cursorForPosition(e->pos()).position();
        if (QMenu *menu = createMenu(position, editor())) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(e->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kit
