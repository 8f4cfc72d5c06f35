#pragma once

#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace kit {

// Paper size, orientation and margins of the pages an editor window prints. Qt's own page set-up
// dialog works only with the platform's native printers; this one works on a QPageLayout, which
// any printer and the PDF writer take. Margins are shown in millimetres, or in inches where the
// locale measures in inches.
class PageSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PageSetupDialog(const QPageLayout &layout, QWidget *parent = nullptr);

    QPageLayout pageLayout() const;
    QPageLayout::Unit unit() const { return m_unit; }

private:
    QDoubleSpinBox *addMargin(const QString &name, double value);

    QPageLayout::Unit m_unit;
    QPageSize m_otherSize; // the shown layout's size, where the list does not offer it
    QComboBox *m_paper;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_top;
    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_bottom;
};

} // namespace kit
