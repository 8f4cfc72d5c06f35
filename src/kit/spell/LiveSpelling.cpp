#include "LiveSpelling.h"

#include "SpellChecker.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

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
                if (m_ignoredHere.contains(found.word))
                    continue;
                SpellIssue issue = found;
                issue.position += block.position();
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

void LiveSpelling::ignoreHere(const QString &word)
{
    m_ignoredHere.insert(word);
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
    if (issue.kind == SpellIssue::Kind::Repeated) {
        connect(menu->addAction(QStringLiteral("Delete Repeated Word")), &QAction::triggered,
                this, [this, mark] { replaceMark(*mark, QString()); });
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
    if (issue.kind == SpellIssue::Kind::Repeated)
        return menu;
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
    QAction *once = menu->addAction(QStringLiteral("Ignore"));
    once->setObjectName(QStringLiteral("ignore"));
    connect(once, &QAction::triggered, this, [this, word = issue.word] { ignoreHere(word); });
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
