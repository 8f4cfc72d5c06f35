#include "LiveSpelling.h"

#include "SpellChecker.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace kit {

namespace {

constexpr int defaultDelayMs = 400;
constexpr int maxMenuSuggestions = 8;

} // namespace

LiveSpelling::LiveSpelling(SpellChecker *checker, QTextEdit *editor)
    : QObject(editor)
    , m_checker(checker)
    , m_editor(editor)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(defaultDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &LiveSpelling::recheckNow);
    connect(editor->document(), &QTextDocument::contentsChanged, this,
            &LiveSpelling::scheduleRecheck);
    connect(editor->document(), &QTextDocument::contentsChange, this,
            &LiveSpelling::contentsChange);
    connect(checker, &SpellChecker::dictionaryChanged, this, &LiveSpelling::scheduleRecheck);
    connect(checker, &SpellChecker::optionsChanged, this, &LiveSpelling::scheduleRecheck);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    scheduleRecheck();
}

LiveSpelling::~LiveSpelling()
{
    if (editor() && !m_marks.isEmpty())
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

bool LiveSpelling::isActive() const
{
    return m_enabled && editor() && !editor()->isReadOnly() && m_checker->options().liveSpelling;
}

void LiveSpelling::recheckNow()
{
    m_timer.stop();
    if (!editor())
        return;
    m_marks.clear();
    QList<QTextEdit::ExtraSelection> selections;
    if (isActive()) {
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        underline.setUnderlineColor(Qt::red);
        QTextDocument *doc = editor()->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (const SpellIssue &found : m_checker->check(block.text())) {
                SpellIssue issue = found;
                issue.position += block.position();
                if (isIgnoredAt(issue.position, issue.length))
                    continue;
                QTextCursor cursor(doc);
                cursor.setPosition(int(issue.position));
                cursor.setPosition(int(issue.end()), QTextCursor::KeepAnchor);
                m_marks.append({cursor, issue});
                selections.append({cursor, underline});
            }
        }
    }
    editor()->setExtraSelections(selections);
    emit rechecked();
}

QList<SpellIssue> LiveSpelling::issues() const
{
    QList<SpellIssue> list;
    for (const Mark &mark : m_marks) {
        // The cursors follow edits made since the check; the issue's own numbers do not.
        SpellIssue issue = mark.issue;
        issue.position = mark.cursor.selectionStart();
        issue.length = mark.cursor.selectionEnd() - mark.cursor.selectionStart();
        list.append(issue);
    }
    return list;
}

std::optional<LiveSpelling::Mark> LiveSpelling::markAt(int documentPosition) const
{
    for (const Mark &mark : m_marks) {
        if (mark.cursor.hasSelection() && documentPosition >= mark.cursor.selectionStart()
            && documentPosition <= mark.cursor.selectionEnd())
            return mark;
    }
    return std::nullopt;
}

std::optional<SpellIssue> LiveSpelling::issueAt(int documentPosition) const
{
    const auto mark = markAt(documentPosition);
    if (!mark)
        return std::nullopt;
    SpellIssue issue = mark->issue;
    issue.position = mark->cursor.selectionStart();
    return issue;
}

void LiveSpelling::replaceMark(const Mark &mark, const QString &with)
{
    QTextCursor cursor = mark.cursor;
    const QTextCharFormat format = [&] {
        QTextCursor first(cursor.document());
        first.setPosition(cursor.selectionStart() + 1);
        return first.charFormat();
    }();
    cursor.beginEditBlock();
    cursor.insertText(with, format);
    cursor.endEditBlock();
    recheckNow();
}

void LiveSpelling::ignore(const QTextCursor &range)
{
    if (range.hasSelection())
        m_ignored.append({range, range.selectedText()});
}

void LiveSpelling::ignoreHere(const QString &word)
{
    for (const Mark &mark : std::as_const(m_marks)) {
        if (mark.issue.kind != SpellIssue::Kind::Repeated && mark.issue.word == word)
            ignore(mark.cursor);
    }
    recheckNow();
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
    recheckNow();
}

void LiveSpelling::contentsChange(int from, int removed, int added)
{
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
    recheckNow();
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
    recheckNow();
}

QMenu *LiveSpelling::createMenu(int documentPosition, QWidget *parent)
{
    const auto mark = markAt(documentPosition);
    if (!mark || !isActive())
        return nullptr;
    const SpellIssue issue = mark->issue;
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
        connect(remove, &QAction::triggered, this, [this, mark] { replaceMark(*mark, QString()); });
    } else if (suggestions.isEmpty()) {
        menu->addAction(QStringLiteral("(no suggestions)"))->setEnabled(false);
    }
    if (issue.kind != SpellIssue::Kind::Repeated) {
        for (const QString &suggestion : suggestions) {
            QAction *a = menu->addAction(suggestion);
            a->setObjectName(QStringLiteral("suggestion"));
            connect(a, &QAction::triggered, this, [this, mark, suggestion] {
                m_checker->learn(mark->issue.word, suggestion);
                replaceMark(*mark, suggestion);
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
        addIgnore([this, cursor = mark->cursor] {
            ignore(cursor);
            recheckNow();
        });
        return menu;
    }
    QMenu *autoCorrect = menu->addMenu(QStringLiteral("Auto-correct"));
    autoCorrect->setObjectName(QStringLiteral("autoCorrect"));
    autoCorrect->setEnabled(!suggestions.isEmpty());
    for (const QString &suggestion : suggestions) {
        connect(autoCorrect->addAction(suggestion), &QAction::triggered, this,
                [this, mark, suggestion] {
                    m_checker->addAutoCorrection(mark->issue.word, suggestion);
                    replaceMark(*mark, suggestion);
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
