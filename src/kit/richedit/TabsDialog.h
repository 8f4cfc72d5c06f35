#pragma once

#include <QDialog>
#include <QTextOption>

class QDoubleSpinBox;
class QListWidget;

namespace kit {

// Tab stops of the selected paragraphs, shown in inches; positions are document pixels, 96 to
// the inch. Stops set here are left stops; those the paragraph had (a right or decimal stop of
// a stored text) keep their kind and exact position unless cleared.
class TabsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TabsDialog(const QList<QTextOption::Tab> &tabs, QWidget *parent = nullptr);

    QList<QTextOption::Tab> tabPositions() const;
    void setStop(double inches);
    void clearStop(double inches);
    void clearAll();

private:
    void addStop(const QTextOption::Tab &tab);

    QListWidget *m_list;
    QDoubleSpinBox *m_position;
};

} // namespace kit
