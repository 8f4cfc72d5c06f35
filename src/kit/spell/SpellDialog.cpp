#include "SpellDialog.h"

#include "SpellChecker.h"
#include "SpellOptionsDialog.h"
#include "SpellTarget.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit {

namespace {

// Where the user last left the dialog: the next check opens there.
std::optional<QPoint> lastPosition;

constexpr qsizetype contextChars = 60;

} // namespace

SpellDialog::SpellDialog(SpellChecker *checker, std::unique_ptr<SpellTarget> target,
                         QWidget *parent)
    : QDialog(parent)
    , m_checker(checker)
    , m_target(std::move(target))
    , m_caption(new QLabel(this))
    , m_context(new QLabel(this))
    , m_replacement(new QLineEdit(this))
    , m_suggestions(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Spelling"));
    setModal(false);
    m_context->setObjectName(QStringLiteral("context"));
    m_context->setTextFormat(Qt::RichText);
    m_context->setWordWrap(true);
    m_context->setMinimumWidth(320);
    m_replacement->setObjectName(QStringLiteral("changeTo"));
    m_suggestions->setObjectName(QStringLiteral("suggestions"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_caption, 0, 0);
    grid->addWidget(m_context, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Change To:"), this), 2, 0);
    grid->addWidget(m_replacement, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 4, 0);
    grid->addWidget(m_suggestions, 5, 0);

    auto *column = new QVBoxLayout;
    const auto add = [&](const char *name, const char *caption, void (SpellDialog::*slot)()) {
        QPushButton *b = addButton(QString::fromLatin1(name), QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, slot);
        column->addWidget(b);
        return b;
    };
    add("btnIgnore", "Ignore", &SpellDialog::ignore);
    m_ignoreAll = add("btnIgnoreAll", "Ignore All", &SpellDialog::ignoreAll);
    add("btnChange", "Change", &SpellDialog::change)->setDefault(true);
    add("btnChangeAll", "Change All", &SpellDialog::changeAll);
    m_add = add("btnAdd", "Add", &SpellDialog::addWord);
    m_undo = add("btnUndo", "Undo", &SpellDialog::undo);
    add("btnOptions", "Options...", &SpellDialog::showOptions);
    column->addStretch();
    add("btnCancel", "Cancel", &SpellDialog::cancel);
    grid->addLayout(column, 0, 1, 6, 1);

    connect(m_suggestions, &QListWidget::currentRowChanged, this, &SpellDialog::chooseSuggestion);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, &SpellDialog::change);
}

SpellDialog::~SpellDialog() = default;

QPushButton *SpellDialog::addButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

bool SpellDialog::start()
{
    advance(0);
    if (m_finished)
        return false;
    if (lastPosition)
        move(*lastPosition);
    show();
    return true;
}

QStringList SpellDialog::suggestions() const
{
    QStringList list;
    for (int i = 0; i < m_suggestions->count(); ++i)
        list.append(m_suggestions->item(i)->text());
    return list;
}

QString SpellDialog::replacementText() const
{
    return m_replacement->text();
}

void SpellDialog::setReplacementText(const QString &text)
{
    m_replacement->setText(text);
}

void SpellDialog::chooseSuggestion(int row)
{
    if (row < 0 || row >= m_suggestions->count())
        return;
    m_suggestions->setCurrentRow(row);
    m_replacement->setText(m_suggestions->item(row)->text());
}

void SpellDialog::advance(qsizetype from)
{
    while (!m_finished) {
        const QString text = m_target->text();
        m_issue = m_checker->nextIssue(text, from);
        if (!m_issue) {
            finishCheck(false);
            return;
        }
        if (m_target->isIgnored(m_issue->position, m_issue->length)) {
            from = m_issue->end();
            continue;
        }
        const auto mapped = m_changeAll.constFind(m_issue->word);
        if (m_issue->kind == SpellIssue::Kind::Repeated || mapped == m_changeAll.constEnd()) {
            present(*m_issue);
            return;
        }
        // A word the user chose "Change All" for is replaced without asking.
        m_target->replace(m_issue->position, m_issue->length, *mapped);
        m_steps.append({Step::Action::AutoChange, *m_issue, m_issue->word, *mapped});
        from = m_issue->position + mapped->size();
    }
}

void SpellDialog::present(const SpellIssue &issue)
{
    const bool repeated = issue.kind == SpellIssue::Kind::Repeated;
    m_caption->setText(repeated ? QStringLiteral("Repeated Word:")
                       : issue.kind == SpellIssue::Kind::DoubledCaps
                           ? QStringLiteral("Capitalization:")
                           : QStringLiteral("Not in Dictionary:"));
    const QString text = m_target->text();
    m_issueText = text.mid(issue.position, issue.length);
    const qsizetype start = qMax<qsizetype>(0, issue.position - contextChars);
    const qsizetype stop = qMin<qsizetype>(text.size(), issue.end() + contextChars);
    m_context->setText(text.mid(start, issue.position - start).toHtmlEscaped()
                       + QStringLiteral("<b><font color=\"red\">")
                       + text.mid(issue.position, issue.length).toHtmlEscaped()
                       + QStringLiteral("</font></b>")
                       + text.mid(issue.end(), stop - issue.end()).toHtmlEscaped());
    m_suggestions->clear();
    const QStringList list = repeated ? QStringList() : m_checker->suggestions(issue);
    m_suggestions->addItems(list);
    if (list.isEmpty())
        m_replacement->setText(repeated ? QString() : issue.word);
    else
        chooseSuggestion(0);
    m_ignoreAll->setEnabled(!repeated);
    m_add->setEnabled(!repeated);
    m_undo->setEnabled(!m_steps.isEmpty());
    m_target->showRange(issue.position, issue.length);
}

void SpellDialog::ignore()
{
    if (!m_issue)
        return;
    m_steps.append({Step::Action::Ignore, *m_issue, {}, {}});
    advance(m_issue->end());
}

void SpellDialog::ignoreAll()
{
    if (!m_issue || m_issue->kind == SpellIssue::Kind::Repeated)
        return;
    m_checker->ignoreAll(m_issue->word);
    m_steps.append({Step::Action::IgnoreAll, *m_issue, {}, {}});
    advance(m_issue->end());
}

void SpellDialog::addWord()
{
    if (!m_issue || m_issue->kind == SpellIssue::Kind::Repeated)
        return;
    const bool known = m_checker->isCustomWord(m_issue->word);
    m_checker->addWord(m_issue->word);
    // Undoing must not take out a word that was in the dictionary before.
    m_steps.append({known ? Step::Action::Ignore : Step::Action::Add, *m_issue, {}, {}});
    advance(m_issue->end());
}

void SpellDialog::change()
{
    replaceCurrent(Step::Action::Change);
}

void SpellDialog::changeAll()
{
    replaceCurrent(Step::Action::ChangeAll);
}

void SpellDialog::replaceCurrent(Step::Action action)
{
    if (!m_issue)
        return;
    const SpellIssue issue = *m_issue;
    const QString with = m_replacement->text();
    const QString text = m_target->text();
    const QString original = text.mid(issue.position, issue.length);
    if (original != m_issueText) {
        // The user has edited the text meanwhile: look again instead of replacing blindly.
        advance(qMin(issue.position, text.size()));
        return;
    }
    if (with == original && action == Step::Action::Change) {
        ignore();
        return;
    }
    if (issue.kind != SpellIssue::Kind::Repeated) {
        m_checker->learn(issue.word, with);
        if (action == Step::Action::ChangeAll)
            m_changeAll.insert(issue.word, with);
    }
    m_target->replace(issue.position, issue.length, with);
    m_steps.append({action, issue, original, with});
    // The replacement is checked again: a typed correction may itself be wrong.
    advance(issue.position);
}

void SpellDialog::revert(const Step &step)
{
    switch (step.action) {
    case Step::Action::Change:
    case Step::Action::AutoChange:
        m_target->replace(step.issue.position, step.replacement.size(), step.original);
        break;
    case Step::Action::ChangeAll:
        m_target->replace(step.issue.position, step.replacement.size(), step.original);
        m_changeAll.remove(step.issue.word);
        break;
    case Step::Action::IgnoreAll:
        m_checker->unignore(step.issue.word);
        break;
    case Step::Action::Add:
        m_checker->removeWord(step.issue.word);
        break;
    case Step::Action::Ignore:
        break;
    }
}

void SpellDialog::undo()
{
    // Automatic replacements go with the user's step before them; otherwise the next search
    // would simply redo them.
    while (!m_steps.isEmpty()) {
        const Step step = m_steps.takeLast();
        revert(step);
        if (step.action != Step::Action::AutoChange) {
            advance(step.issue.position);
            return;
        }
    }
}

void SpellDialog::cancel()
{
    finishCheck(true);
}

void SpellDialog::reject()
{
    cancel();
}

void SpellDialog::showOptions()
{
    if (m_optionsDialog)
        return;
    m_optionsDialog = new SpellOptionsDialog(m_checker->options(), m_checker, this);
    m_optionsDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_optionsDialog, &QDialog::accepted, this, [this] {
        m_optionsDialog->apply();
        if (!m_finished && m_issue)
            advance(m_issue->position);
    });
    m_optionsDialog->open();
}

void SpellDialog::finishCheck(bool cancelled)
{
    if (m_finished)
        return;
    m_finished = true;
    m_cancelled = cancelled;
    m_issue.reset();
    m_target->finish();
    if (isVisible())
        lastPosition = pos();
    done(cancelled ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace kit
