#include "LookupCombo.h"

#include "DatasetTableModel.h"
#include "kit/db/Dataset.h" // DataSource.h needs the complete class
#include "kit/db/DataSource.h"
#include "kit/services/ErrorGuard.h"

namespace kit {

LookupCombo::LookupCombo(QWidget *parent)
    : QComboBox(parent)
    , m_model(new DatasetTableModel(this))
{
    setEditable(false);
    m_model->setEditable(false);
    setModel(m_model);
    connect(this, &QComboBox::activated, this, &LookupCombo::picked);
    connect(m_model, &QAbstractItemModel::modelReset, this, &LookupCombo::followRecord);
}

void LookupCombo::bind(DataSource *lookup, const QString &lookupField)
{
    m_fieldName = lookupField;
    GridColumn column;
    column.fieldName = lookupField;
    column.style = GridColumn::Style::Text;
    m_model->setDataSource(lookup);
    m_model->setColumns({column});
    setModelColumn(0);
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (lookup) {
        m_connections << connect(lookup, &DataSource::recordChanged, this,
                                 &LookupCombo::followRecord);
    }
    setCurrentIndex(-1);
    followRecord();
}

Dataset *LookupCombo::dataset() const
{
    return m_model->dataset();
}

DataSource *LookupCombo::dataSource() const
{
    return m_model->dataSource();
}

void LookupCombo::setFollowsRecord(bool on)
{
    m_follow = on;
    followRecord();
}

QString LookupCombo::shownText() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

void LookupCombo::followRecord()
{
    if (!m_follow || m_syncing)
        return;
    const Dataset *ds = dataset();
    m_syncing = true;
    setCurrentIndex(ds && ds->isActive() ? ds->currentRow() : -1);
    m_syncing = false;
}

void LookupCombo::picked(int row)
{
    Dataset *ds = dataset();
    if (!ds || !ds->isActive() || row < 0)
        return;
    m_syncing = true;
    guarded([&] { ds->setCurrentRow(row); });
    m_syncing = false;
    if (m_follow)
        followRecord();
    else
        setCurrentIndex(row);
}

void LookupCombo::hidePopup()
{
    QComboBox::hidePopup();
    Q_EMIT closedUp();
}

} // namespace kit
