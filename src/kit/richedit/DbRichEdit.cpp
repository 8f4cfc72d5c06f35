#include "DbRichEdit.h"

#include "kit/db/Dataset.h"
#include "kit/db/Field.h"
#include "kit/rtf/RtfTextDocument.h"
#include "kit/services/ErrorGuard.h"
#include "kit/widgets/FieldLink.h"

#include <QScopedValueRollback>

namespace kit {

DbRichEdit::DbRichEdit(QWidget *parent)
    : RichEdit(parent)
    , m_link(new FieldLink(this))
{
    connect(document(), &QTextDocument::contentsChanged, this, &DbRichEdit::userChanged);
    connect(m_link, &FieldLink::recordChanged, this, &DbRichEdit::showField);
    connect(m_link, &FieldLink::stateChanged, this, [this] {
        if (!m_link->isEditing())
            showField();
    });
    connect(m_link, &FieldLink::valueWritten, this, &DbRichEdit::showField);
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
    if (f && !f->isNull())
        setRtf(f->asBytes());
    else
        clear();
    document()->setModified(false);
    m_dirty = false;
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
    if (!enterEdit(false)) {
        // The dataset cannot take the change: show what it holds.
        showField();
        return;
    }
    m_dirty = true;
    writeField();
}

void DbRichEdit::writeField()
{
    Field *f = field();
    if (!f)
        return;
    QScopedValueRollback writing(m_writing, true);
    const QByteArray bytes = document()->isEmpty() ? QByteArray() : rtf();
    guarded([&] { f->setBytes(bytes); });
    m_dirty = false;
}

void DbRichEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_dirty && enterEdit(false))
        writeField();
    RichEdit::focusOutEvent(event);
}

void DbRichEdit::acceptEditedDocument(const QTextDocument &edited)
{
    if (!m_link->dataSource()) {
        RichEdit::acceptEditedDocument(edited);
        return;
    }
    Field *f = field();
    if (!f || !enterEdit(true))
        return;
    {
        QScopedValueRollback writing(m_writing, true);
        const QByteArray bytes = edited.isEmpty() ? QByteArray() : documentToRtf(edited);
        if (!guarded([&] { f->setBytes(bytes); }))
            return;
    }
    showField();
}

} // namespace kit
