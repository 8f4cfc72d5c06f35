#pragma once

#include "FieldLink.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace kit {

// A captioned group of radio buttons laid out in columns. Unbound, it is a plain choice whose
// item index is -1 (nothing selected), 0, 1, ... Bound to a field, each item stands for a value
// (setValues, by default the item texts); a click calls Edit on the dataset and writes the
// item's value, and the group selects the item whose value the field holds (none when no
// value matches).
class DbRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit DbRadioGroup(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    void setValues(const QStringList &values) { m_values = values; showValue(); }
    void setColumns(int columns);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

    void bind(DataSource *source, const QString &fieldName);
    FieldLink *link() const { return m_link; }
    void setReadOnly(bool on) { m_readOnly = on; }

Q_SIGNALS:
    // The user picked an item.
    void itemClicked(int index);

private:
    void rebuild();
    void clicked(int index);
    void showValue();
    QString valueOf(int index) const;

    FieldLink *m_link;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    bool m_readOnly = false;
};

} // namespace kit
