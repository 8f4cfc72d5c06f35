#include "DbLineEdit.h"

#include "WholeCharacterValidator.h"

#include "kit/db/Dataset.h"
#include "kit/db/Field.h"
#include "kit/services/Aborted.h"
#include "kit/services/ErrorGuard.h"
#include "kit/services/Messages.h"

#include <QApplication>
#include <QKeyEvent>

namespace kit {

namespace {

bool isChangingKey(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)
        || event->matches(QKeySequence::Delete) || event->matches(QKeySequence::Backspace)
        || event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfLine)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint()
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

DbLineEdit::DbLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(this))
{
    setValidator(new WholeCharacterValidator(this));
    connect(m_link, &FieldLink::recordChanged, this, &DbLineEdit::showValue);
    connect(m_link, &FieldLink::valueWritten, this, [this] {
        if (!isModified())
            showValue();
    });
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::onTextEdited);
    connect(m_link, &FieldLink::updateRecordRequested, this, &DbLineEdit::writeForDataset);
}

void DbLineEdit::bind(DataSource *source, const QString &fieldName)
{
    m_link->bind(source, fieldName);
}

QString DbLineEdit::textOf(const Field &field, bool) const
{
    return field.asString();
}

void DbLineEdit::writeText(Field &field, const QString &text)
{
    field.setAsString(text);
}

bool DbLineEdit::acceptsCharacter(QChar) const
{
    return true;
}

void DbLineEdit::showValue()
{
    m_loading = true;
    const Field *f = field();
    setMaxLength(f && f->kind() == FieldKind::String && f->size() > 0 ? f->size() : 32767);
    setText(f ? textOf(*f, hasFocus()) : QString());
    // A text wider than the box reads from its start, not from where setText() left the cursor.
    if (!hasFocus())
        setCursorPosition(0);
    setModified(false);
    m_loading = false;
}

void DbLineEdit::reset()
{
    showValue();
    selectAll();
}

bool DbLineEdit::canChange() const
{
    if (isReadOnly())
        return false;
    const Dataset *ds = m_link->dataset();
    if (!m_link->dataSource())
        return true;
    return ds && ds->isActive() && ds->canModify() && field();
}

bool DbLineEdit::beginChange()
{
    if (!m_link->dataSource())
        return true;
    if (m_link->isEditing())
        return true;
    bool editing = false;
    // The insert of an empty dataset shows the new record's values before the key goes in.
    guarded([&] { editing = m_link->startEdit(); });
    return editing;
}

void DbLineEdit::refuseKey()
{
    QApplication::beep();
    Q_EMIT keyRefused();
}

bool DbLineEdit::updateRecord()
{
    return write(Report::Once);
}

bool DbLineEdit::refusalShown() const
{
    return m_refusalShown && isModified() && text() == m_refused;
}

bool DbLineEdit::write(Report report)
{
    Field *f = field();
    if (!f || !isModified() || !m_link->isEditing())
        return true;
    if (report == Report::Once && refusalShown())
        return false;
    const QString typed = text();
    try {
        writeText(*f, typed);
    } catch (const std::exception &error) {
        m_refused = typed;
        m_refusalShown = true;
        Messages::instance().showError(error);
        return false;
    }
    setModified(false);
    showValue();
    return true;
}

void DbLineEdit::writeForDataset()
{
    if (write(Report::Once))
        return;
    takeFocusBack();
    throw Aborted();
}

void DbLineEdit::takeFocusBack()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible() || !isModified())
                return;
            setFocus(Qt::OtherFocusReason);
            selectAll();
        },
        Qt::QueuedConnection);
}

void DbLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && m_link->dataSource()) {
        if (isModified()) {
            reset();
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    if (!isChangingKey(event) || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.at(0).isPrint()
                           && event->key() != Qt::Key_Backspace
                           && event->key() != Qt::Key_Delete;
    if (character && !acceptsCharacter(typed.at(0))) {
        refuseKey();
        event->accept();
        return;
    }
    if (!canChange() || !beginChange()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DbLineEdit::onTextEdited(const QString &edited)
{
    // Changes that bypass the keyboard (context menu, drag and drop, input methods).
    if (m_loading || !m_link->dataSource() || m_link->isEditing())
        return;
    const int cursor = cursorPosition();
    if (!canChange() || !beginChange()) {
        showValue();
        return;
    }
    m_loading = true;
    setText(edited);
    setCursorPosition(cursor);
    setModified(true);
    m_loading = false;
}

void DbLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const Field *f = field();
    // Only a text shown differently while focused is replaced, so the selection that entering
    // the edit made stays.
    if (isModified() || !f || textOf(*f, true) == text())
        return;
    showValue();
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        selectAll();
}

void DbLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!isModified()) {
        if (field())
            showValue();
        return;
    }
    const Qt::FocusReason reason = event->reason();
    // The user leaving the edit tries the text anew; a close or a post that takes the focus away
    // reports nothing that was reported already.
    const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                        || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    const bool written = write(byUser ? Report::Again : Report::Once);
    // A text the field refuses takes the focus back once it has been reported, selected, so that
    // what the user types next corrects it; leaving the window or opening a pop-up does not.
    if (written || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    takeFocusBack();
}

} // namespace kit
