#include "LookupCombo.h"

#include "DatasetTableModel.h"
#include "kit/db/Dataset.h" // DataSource.h needs the complete class
#include "kit/db/DataSource.h"
#include "kit/services/ErrorGuard.h"

#include <QHeaderView>
#include <QTableView>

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
    m_column.fieldName = lookupField;
    m_column.style = GridColumn::Style::Text;
    m_model->setDataSource(lookup);
    m_model->setColumns({m_column});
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

void LookupCombo::setDropDownColumn(const QString &title, int widthInCharacters)
{
    m_column.title = title;
    m_column.width = widthInCharacters;
    if (!m_column.fieldName.isEmpty())
        m_model->setColumns({m_column});

    auto *list = new QTableView;
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->verticalHeader()->hide();
    QHeaderView *titles = list->horizontalHeader();
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setStretchLastSection(true);
    setView(list);
    // Rows as high as a line of the list's font, as in the closed box.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    const int width = widthInCharacters * list->fontMetrics().averageCharWidth() + 8;
    titles->resizeSection(0, width);
    list->setMinimumWidth(width + 2 * list->frameWidth());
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
    if (!ds || !ds->isActive() || row < 0) {
        reportCloseUp();
        return;
    }
    m_syncing = true;
    guarded([&] { ds->setCurrentRow(row); });
    m_syncing = false;
    if (m_follow)
        followRecord();
    else
        setCurrentIndex(row);
    reportCloseUp();
}

void LookupCombo::hidePopup()
{
    QComboBox::hidePopup();
    // The list hides before it reports the pick; the close-up waits for that pick, if any.
    m_closeUpPending = true;
    QMetaObject::invokeMethod(this, &LookupCombo::reportCloseUp, Qt::QueuedConnection);
}

void LookupCombo::reportCloseUp()
{
    if (!m_closeUpPending)
        return;
    m_closeUpPending = false;
    Q_EMIT closedUp();
}

} // namespace kit
