#include "MemoRichEdit.h"

#include "MemoRtf.h"

#include <kit/db/DataSource.h>
#include <kit/db/Dataset.h>
#include <kit/services/ErrorGuard.h>

#include <QScopedValueRollback>

MemoRichEdit::MemoRichEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    connect(this, &QTextEdit::textChanged, this, &MemoRichEdit::store);
}

void MemoRichEdit::bind(kit::DataSource *source, const QString &fieldName)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_fieldName = fieldName;
    if (source) {
        connect(source, &kit::DataSource::recordChanged, this, &MemoRichEdit::load);
        connect(source, &kit::DataSource::fieldChanged, this, [this](kit::Field *changed) {
            if (changed == field())
                load();
        });
    }
    load();
}

kit::Field *MemoRichEdit::field() const
{
    if (!m_source || !m_source->dataset())
        return nullptr;
    return m_source->dataset()->findField(m_fieldName);
}

void MemoRichEdit::load()
{
    if (m_syncing)
        return;
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    kit::Field *f = field();
    if (f && f->dataset()->isActive())
        memoToDocument(f->asString().toUtf8(), document());
    else
        clear();
}

void MemoRichEdit::store()
{
    if (m_syncing || isReadOnly() || !m_source)
        return;
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    kit::guarded([this] {
        kit::Field *f = field();
        if (f && m_source->edit())
            f->setAsString(QString::fromUtf8(documentToMemo(*document())));
    });
}
