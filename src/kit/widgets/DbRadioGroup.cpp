#include "DbRadioGroup.h"

#include "kit/db/Dataset.h"
#include "kit/db/Field.h"
#include "kit/services/ErrorGuard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace kit {

DbRadioGroup::DbRadioGroup(QWidget *parent)
    : QGroupBox(parent)
    , m_link(new FieldLink(this))
    , m_group(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, &DbRadioGroup::clicked);
    connect(m_link, &FieldLink::recordChanged, this, &DbRadioGroup::showValue);
    connect(m_link, &FieldLink::valueWritten, this, &DbRadioGroup::showValue);
}

void DbRadioGroup::bind(DataSource *source, const QString &fieldName)
{
    m_link->bind(source, fieldName);
}

void DbRadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void DbRadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    rebuild();
}

void DbRadioGroup::rebuild()
{
    const int selected = itemIndex();
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        m_group->addButton(b, i);
        m_layout->addWidget(b, i / m_columns, i % m_columns);
    }
    setItemIndex(selected < m_items.size() ? selected : -1);
    showValue();
}

QRadioButton *DbRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

int DbRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void DbRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; letting go of that rule clears it.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

QString DbRadioGroup::valueOf(int index) const
{
    return index < m_values.size() ? m_values[index] : m_items.value(index);
}

void DbRadioGroup::clicked(int index)
{
    if (m_link->dataSource()) {
        const Dataset *ds = m_link->dataset();
        if (m_readOnly || !ds || !ds->isActive() || !ds->canModify() || !m_link->field()) {
            showValue();
            return;
        }
        const bool written = guarded([&] {
            if (m_link->startEdit())
                m_link->field()->setAsString(valueOf(index));
        });
        showValue();
        if (!written)
            return;
    }
    Q_EMIT itemClicked(index);
}

void DbRadioGroup::showValue()
{
    const Field *f = m_link->field();
    if (!m_link->dataSource())
        return;
    int found = -1;
    if (f && !f->isNull()) {
        for (int i = 0; i < m_items.size() && found < 0; ++i) {
            try {
                if (f->normalized(valueOf(i)) == f->value())
                    found = i;
            } catch (const std::exception &) {
                // A value that the field cannot hold matches nothing.
            }
        }
    }
    setItemIndex(found);
}

} // namespace kit
