#pragma once

#include <QDialog>
#include <QTextOption>

class QDoubleSpinBox;
class QListWidget;

namespace kit {

// Left tab stops of the selected paragraphs, shown in inches; positions are document pixels,
// 96 to the inch.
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
    QListWidget *m_list;
    QDoubleSpinBox *m_position;
};

} // namespace kit
