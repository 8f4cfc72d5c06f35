#include "DbCheckBox.h"

#include "kit/db/Dataset.h"
#include "kit/db/Field.h"
#include "kit/services/ErrorGuard.h"

namespace kit {

DbCheckBox::DbCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::recordChanged, this, &DbCheckBox::showValue);
    connect(m_link, &FieldLink::valueWritten, this, &DbCheckBox::showValue);
}

void DbCheckBox::bind(DataSource *source, const QString &fieldName)
{
    m_link->bind(source, fieldName);
}

void DbCheckBox::showValue()
{
    const Field *f = m_link->field();
    setChecked(f && f->asBoolean());
}

void DbCheckBox::nextCheckState()
{
    if (m_readOnly)
        return;
    if (!m_link->dataSource()) {
        QCheckBox::nextCheckState();
        return;
    }
    const Dataset *ds = m_link->dataset();
    if (!ds || !ds->isActive() || !ds->canModify() || !m_link->field())
        return;
    const bool ticked = !isChecked();
    guarded([&] {
        if (m_link->startEdit())
            m_link->field()->setAsBoolean(ticked);
    });
    showValue();
}

} // namespace kit
