#include "PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QRadioButton>

namespace kit {

namespace {

constexpr QPageSize::PageSizeId papers[] = {
    QPageSize::Letter, QPageSize::Legal, QPageSize::Executive,
    QPageSize::A4,     QPageSize::A5,    QPageSize::B5,
};

} // namespace

PageSetupDialog::PageSetupDialog(const QPageLayout &layout, QWidget *parent)
    : QDialog(parent)
    , m_unit(QLocale().measurementSystem() == QLocale::MetricSystem ? QPageLayout::Millimeter
                                                                    : QPageLayout::Inch)
    , m_paper(new QComboBox(this))
    , m_portrait(new QRadioButton(QStringLiteral("&Portrait"), this))
    , m_landscape(new QRadioButton(QStringLiteral("&Landscape"), this))
{
    setWindowTitle(QStringLiteral("Page Setup"));
    const QPageLayout shown = layout.isValid()
                                  ? layout
                                  : QPageLayout(QPageSize(QPageSize::Letter),
                                                QPageLayout::Portrait, QMarginsF());
    m_paper->setObjectName(QStringLiteral("paperSize"));
    const QPageSize current = shown.pageSize();
    for (QPageSize::PageSizeId id : papers)
        m_paper->addItem(QPageSize::name(id), int(id));
    if (m_paper->findData(int(current.id())) < 0) {
        // A size the list does not offer stays choosable as it is.
        m_otherSize = current;
        m_paper->addItem(current.name(), -1);
    }
    m_paper->setCurrentIndex(m_paper->findData(m_otherSize.isValid() ? -1 : int(current.id())));
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape->setObjectName(QStringLiteral("landscape"));
    (shown.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);

    const QMarginsF margins = shown.margins(m_unit);
    m_left = addMargin(QStringLiteral("marginLeft"), margins.left());
    m_top = addMargin(QStringLiteral("marginTop"), margins.top());
    m_right = addMargin(QStringLiteral("marginRight"), margins.right());
    m_bottom = addMargin(QStringLiteral("marginBottom"), margins.bottom());

    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch(1);
    const QString unit = m_unit == QPageLayout::Inch ? QStringLiteral("in")
                                                     : QStringLiteral("mm");
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Paper size:"), m_paper);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    form->addRow(QStringLiteral("Left margin (%1):").arg(unit), m_left);
    form->addRow(QStringLiteral("Top margin (%1):").arg(unit), m_top);
    form->addRow(QStringLiteral("Right margin (%1):").arg(unit), m_right);
    form->addRow(QStringLiteral("Bottom margin (%1):").arg(unit), m_bottom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QDoubleSpinBox *PageSetupDialog::addMargin(const QString &name, double value)
{
    auto *spin = new QDoubleSpinBox(this);
    spin->setObjectName(name);
    const bool inches = m_unit == QPageLayout::Inch;
    spin->setDecimals(inches ? 2 : 1);
    spin->setSingleStep(inches ? 0.1 : 1);
    spin->setRange(0, inches ? 4 : 100);
    spin->setValue(value);
    return spin;
}

QPageLayout PageSetupDialog::pageLayout() const
{
    const int id = m_paper->currentData().toInt();
    const QPageSize size = id < 0 ? m_otherSize : QPageSize(QPageSize::PageSizeId(id));
    const QPageLayout::Orientation orientation = m_landscape->isChecked()
                                                     ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait;
    QPageLayout layout(size, orientation, QMarginsF(), m_unit);
    // Margins the page cannot hold would be refused one by one; keep them to half the page.
    const QSizeF page = layout.paintRect(m_unit).size();
    const auto within = [](double value, double room) { return qMin(value, room / 2); };
    layout.setMargins(QMarginsF(within(m_left->value(), page.width()),
                                within(m_top->value(), page.height()),
                                within(m_right->value(), page.width()),
                                within(m_bottom->value(), page.height())));
    return layout;
}

} // namespace kit
