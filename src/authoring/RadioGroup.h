#pragma once

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

// A captioned group of radio buttons laid out side by side, whose selection is an item index:
// -1 while nothing is selected, otherwise the position of the checked item. Unlike a plain
// exclusive QButtonGroup it can return to "nothing selected".
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int itemCount() const;
    // The radio button of an item, so that tests and screens can click it.
    QAbstractButton *button(int index) const;

Q_SIGNALS:
    void itemIndexChanged(int index);

private:
    QButtonGroup *m_group;
};
