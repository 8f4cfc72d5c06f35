#include "DbRichEdit.h"

#include "RichEditWindow.h"

#include "kit/db/Dataset.h"
#include "kit/db/Field.h"
#include "kit/rtf/RtfTextDocument.h"
#include "kit/services/ErrorGuard.h"
#include "kit/widgets/FieldLink.h"

#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStatusBar>

namespace kit {

DbRichEdit::DbRichEdit(QWidget *parent)
    : RichEdit(parent)
    , m_link(new FieldLink(this))
    , m_notice(new QLabel(this))
{
    m_notice->setObjectName(QStringLiteral("damagedNotice"));
    m_notice->setWordWrap(true);
    m_notice->setMargin(4);
    m_notice->setAutoFillBackground(true);
    QPalette palette = m_notice->palette();
    palette.setColor(QPalette::Window, QColor(255, 240, 190));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_notice->setPalette(palette);
    m_notice->setText(QStringLiteral(
        "This text could not be read completely. What could be read is shown read-only, and "
        "the stored text is kept as it is."));
    m_notice->hide();

    connect(document(), &QTextDocument::contentsChanged, this, &DbRichEdit::userChanged);
    connect(m_link, &FieldLink::recordChanged, this, &DbRichEdit::showField);
    connect(m_link, &FieldLink::stateChanged, this, [this] {
        if (!m_link->isEditing())
            showField();
    });
    connect(m_link, &FieldLink::valueWritten, this, &DbRichEdit::showField);
    connect(m_link, &FieldLink::updateRecordRequested, this, &DbRichEdit::updateRecord);
    // The editor window of such a text is read-only too, and says why.
    connect(this, &RichEdit::editorWindowOpened, this, [this](RichEditWindow *window) {
        if (!m_damaged)
            return;
        auto *why = new QLabel(m_notice->text(), window->statusBar());
        why->setObjectName(QStringLiteral("damagedNotice"));
        window->statusBar()->addWidget(why, 1);
    });
}

DbRichEdit::~DbRichEdit() = default;

DataSource *DbRichEdit::dataSource() const
{
    return m_link->dataSource();
}

void DbRichEdit::setDataSource(DataSource *source)
{
    m_link->bind(source, m_link->fieldName());
}

QString DbRichEdit::dataField() const
{
    return m_link->fieldName();
}

void DbRichEdit::setDataField(const QString &name)
{
    m_link->bind(m_link->dataSource(), name);
}

Field *DbRichEdit::field() const
{
    const Dataset *ds = m_link->dataset();
    return ds && ds->isActive() ? m_link->field() : nullptr;
}

void DbRichEdit::showField()
{
    if (m_entering || m_writing)
        return;
    QScopedValueRollback loading(m_loading, true);
    const Field *f = field();
    const QByteArray bytes = f && !f->isNull() ? f->asBytes() : QByteArray();
    if (!m_dirty && bytes == m_shown) {
        // What the document already shows (our own write, just posted): reading a large text
        // again would cost as much as the write, and would throw the caret to the start.
        document()->setUndoRedoEnabled(false);
        document()->setUndoRedoEnabled(true);
        document()->setModified(false);
        return;
    }
    bool intact = true;
    if (bytes.isEmpty())
        clear();
    else
        intact = setRtf(bytes);
    m_shown = bytes;
    document()->setModified(false);
    m_dirty = false;
    setDamaged(!intact);
}

bool DbRichEdit::enterEdit(bool force)
{
    Dataset *ds = m_link->dataset();
    // A query's records cannot be edited: refuse quietly rather than raise an error per key.
    if (!field() || !ds->canModify())
        return false;
    if (ds->isEditing())
        return true;
    QScopedValueRollback entering(m_entering, true);
    guarded([&] {
        if (force)
            ds->edit();
        else
            m_link->startEdit();
    });
    return ds->isEditing();
}

void DbRichEdit::userChanged()
{
    if (m_loading || !m_link->dataSource())
        return;
    if (m_damaged || !enterEdit(false)) {
        // The dataset cannot take the change, or must keep its text: show what it holds.
        m_dirty = false;
        m_shown.clear();
        showField();
        return;
    }
    if (m_dirty)
        return;
    m_dirty = true;
    // The record must count as changed from now on, so that a move of the dataset posts the
    // edit (and asks for the text through updateRecord) instead of dropping it. Writing the
    // stored value again costs nothing; the text itself follows later.
    Field *f = field();
    QScopedValueRollback writing(m_writing, true);
    guarded([&] { f->setValue(f->value()); });
}

bool DbRichEdit::updateRecord()
{
    if (!m_dirty || m_damaged)
        return true;
    Field *f = field();
    const Dataset *ds = m_link->dataset();
    if (!f || !ds->isEditing())
        return true;
    QScopedValueRollback writing(m_writing, true);
    const QByteArray bytes = document()->isEmpty() ? QByteArray() : rtf();
    if (!guarded([&] { f->setBytes(bytes); }))
        return false;
    m_shown = bytes;
    m_dirty = false;
    document()->setModified(false);
    return true;
}

void DbRichEdit::focusOutEvent(QFocusEvent *event)
{
    updateRecord();
    RichEdit::focusOutEvent(event);
}

void DbRichEdit::acceptEditedDocument(const QTextDocument &edited)
{
    if (!m_link->dataSource()) {
        RichEdit::acceptEditedDocument(edited);
        return;
    }
    Field *f = field();
    if (m_damaged || !f || !enterEdit(true))
        return;
    {
        QScopedValueRollback writing(m_writing, true);
        const QByteArray bytes = edited.isEmpty() ? QByteArray() : documentToRtf(edited);
        if (!guarded([&] { f->setBytes(bytes); }))
            return;
    }
    m_dirty = false;
    showField();
}

void DbRichEdit::setDamaged(bool damaged)
{
    m_damaged = damaged;
    m_notice->setVisible(damaged);
    placeNotice();
    QScopedValueRollback forcing(m_forcingReadOnly, true);
    setReadOnly(damaged || m_ownReadOnly);
}

void DbRichEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ReadOnlyChange && !m_forcingReadOnly) {
        // A screen's own setting; a damaged text stays read-only whatever it asks.
        m_ownReadOnly = isReadOnly();
        if (m_damaged && !isReadOnly()) {
            QScopedValueRollback forcing(m_forcingReadOnly, true);
            setReadOnly(true);
        }
    }
    RichEdit::changeEvent(event);
}

void DbRichEdit::resizeEvent(QResizeEvent *event)
{
    RichEdit::resizeEvent(event);
    placeNotice();
}

void DbRichEdit::placeNotice()
{
    const int frame = frameWidth();
    const int width = qMax(0, this->width() - 2 * frame);
    const int height = m_damaged ? m_notice->heightForWidth(width) : 0;
    m_notice->setGeometry(frame, frame, width, height);
    setViewportMargins(0, height, 0, 0);
}

} // namespace kit
