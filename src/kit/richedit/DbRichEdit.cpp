#include "DbRichEdit.h"

#include "kit/db/DataSource.h"
#include "kit/db/Dataset.h"
#include "kit/services/ErrorGuard.h"

#include <QScopedValueRollback>

namespace kit {

DbRichEdit::DbRichEdit(QWidget *parent)
    : RichEdit(parent)
{
    connect(document(), &QTextDocument::contentsChanged, this, &DbRichEdit::userChanged);
}

DbRichEdit::~DbRichEdit() = default;

void DbRichEdit::setDataSource(DataSource *source)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::recordChanged, this, &DbRichEdit::showField)
                      << connect(source, &DataSource::datasetChanged, this,
                                 &DbRichEdit::showField)
                      << connect(source, &DataSource::stateChanged, this, [this] {
                             const Dataset *ds = m_source ? m_source->dataset() : nullptr;
                             if (!ds || !ds->isEditing())
                                 showField();
                         })
                      << connect(source, &DataSource::fieldChanged, this, [this](Field *f) {
                             if (!m_writing && f == field())
                                 showField();
                         });
    }
    showField();
}

void DbRichEdit::setDataField(const QString &name)
{
    m_fieldName = name;
    showField();
}

Field *DbRichEdit::field() const
{
    if (!m_source || !m_source->dataset() || !m_source->dataset()->isActive()
        || m_fieldName.isEmpty())
        return nullptr;
    return m_source->dataset()->findField(m_fieldName);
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
    Dataset *ds = m_source ? m_source->dataset() : nullptr;
    if (!ds || !field())
        return false;
    if (ds->isEditing())
        return true;
    QScopedValueRollback entering(m_entering, true);
    guarded([&] {
        if (force)
            ds->edit();
        else
            m_source->edit();
    });
    return ds->isEditing();
}

void DbRichEdit::userChanged()
{
    if (m_loading || !m_source)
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
    if (!m_source) {
        RichEdit::acceptEditedDocument(edited);
        return;
    }
    Field *f = field();
    if (!f || !enterEdit(true))
        return;
    {
        QScopedValueRollback writing(m_writing, true);
        const QByteArray bytes = edited.isEmpty() ? QByteArray() : documentToRtf(&edited);
        if (!guarded([&] { f->setBytes(bytes); }))
            return;
    }
    showField();
}

} // namespace kit
