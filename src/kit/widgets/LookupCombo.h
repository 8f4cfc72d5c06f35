#pragma once

#include "GridColumn.h"

#include <QComboBox>
#include <QPointer>

namespace kit {

class DataSource;
class Dataset;
class DatasetTableModel;

// A drop-down list over a lookup dataset, showing its lookup field. Picking an entry makes that
// record the dataset's current one. While it follows the record, its text is that of the current
// record and moves with it; otherwise it starts empty and shows what was picked last.
// closedUp() is emitted after the list closes, with or without a pick: right after a pick has
// been applied, or, when the list closes without one, from the event loop.
class LookupCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupCombo(QWidget *parent = nullptr);

    void bind(DataSource *lookup, const QString &lookupField);
    // Drops down a list of the lookup field under a column title, the column widthInCharacters
    // wide (the list is at least as wide as the box). Without it the drop-down is a plain list.
    void setDropDownColumn(const QString &title, int widthInCharacters);
    Dataset *dataset() const;
    DataSource *dataSource() const;

    void setFollowsRecord(bool on);
    bool followsRecord() const { return m_follow; }

    // The text of the entry shown; empty when none is.
    QString shownText() const;

    void hidePopup() override;

Q_SIGNALS:
    void closedUp();

private:
    void picked(int row);
    void followRecord();
    void reportCloseUp();

    DatasetTableModel *m_model;
    GridColumn m_column;
    bool m_follow = true;
    bool m_syncing = false;
    bool m_closeUpPending = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kit
