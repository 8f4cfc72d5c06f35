#include "TabsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kit {

namespace {

constexpr double pixelsPerInch = 96.0;

QString label(double inches)
{
    return QString::number(inches, 'f', 2);
}

} // namespace

TabsDialog::TabsDialog(const QList<QTextOption::Tab> &tabs, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_position(new QDoubleSpinBox(this))
{
    setWindowTitle(QStringLiteral("Tabs"));
    m_list->setObjectName(QStringLiteral("stops"));
    m_position->setObjectName(QStringLiteral("position"));
    m_position->setRange(0, 20);
    m_position->setDecimals(2);
    m_position->setSingleStep(0.25);
    m_position->setSuffix(QStringLiteral(" in"));
    for (const QTextOption::Tab &tab : tabs)
        addStop(tab);
    auto *set = new QPushButton(QStringLiteral("Set"), this);
    auto *clear = new QPushButton(QStringLiteral("Clear"), this);
    auto *clearAllButton = new QPushButton(QStringLiteral("Clear All"), this);
    connect(set, &QPushButton::clicked, this, [this] { setStop(m_position->value()); });
    connect(clear, &QPushButton::clicked, this, [this] { clearStop(m_position->value()); });
    connect(clearAllButton, &QPushButton::clicked, this, &TabsDialog::clearAll);
    connect(m_list, &QListWidget::currentTextChanged, this,
            [this](const QString &text) { m_position->setValue(text.toDouble()); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_position, 0, 0);
    grid->addWidget(m_list, 1, 0, 3, 1);
    grid->addWidget(set, 0, 1);
    grid->addWidget(clear, 1, 1);
    grid->addWidget(clearAllButton, 2, 1);
    grid->addWidget(buttons, 4, 0, 1, 2);
}

QList<QTextOption::Tab> TabsDialog::tabPositions() const
{
    QList<QTextOption::Tab> tabs;
    for (int i = 0; i < m_list->count(); ++i)
        tabs.append(m_list->item(i)->data(Qt::UserRole).value<QTextOption::Tab>());
    std::sort(tabs.begin(), tabs.end(),
              [](const auto &a, const auto &b) { return a.position < b.position; });
    return tabs;
}

void TabsDialog::setStop(double inches)
{
    addStop(QTextOption::Tab(inches * pixelsPerInch, QTextOption::LeftTab));
}

void TabsDialog::addStop(const QTextOption::Tab &tab)
{
    const QString text = label(tab.position / pixelsPerInch);
    if (!m_list->findItems(text, Qt::MatchExactly).isEmpty())
        return;
    auto *item = new QListWidgetItem(text, m_list);
    item->setData(Qt::UserRole, QVariant::fromValue(tab));
}

void TabsDialog::clearStop(double inches)
{
    qDeleteAll(m_list->findItems(label(inches), Qt::MatchExactly));
}

void TabsDialog::clearAll()
{
    m_list->clear();
}

} // namespace kit
