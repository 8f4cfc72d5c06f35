#include "SpellOptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace kit {

SpellOptionsDialog::SpellOptionsDialog(const SpellOptions &options, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Spelling Options"));
    auto *layout = new QVBoxLayout(this);
    const std::pair<QString, std::pair<QString, bool>> rows[] = {
        {QStringLiteral("liveSpelling"), {QStringLiteral("Check spelling as you type"),
                                          options.liveSpelling}},
        {QStringLiteral("ignoreUpcase"), {QStringLiteral("Ignore words in UPPERCASE"),
                                          options.ignoreUpcase}},
        {QStringLiteral("ignoreNumbers"), {QStringLiteral("Ignore words with numbers"),
                                           options.ignoreNumbers}},
        {QStringLiteral("reportRepeated"), {QStringLiteral("Report repeated words"),
                                            options.reportRepeated}},
        {QStringLiteral("reportDoubledCaps"), {QStringLiteral("Report DOubled CApitals"),
                                               options.reportDoubledCaps}},
        {QStringLiteral("ignoreInternet"),
         {QStringLiteral("Ignore internet and e-mail addresses"), options.ignoreInternet}},
        {QStringLiteral("ignoreAbbreviations"), {QStringLiteral("Ignore abbreviations"),
                                                 options.ignoreAbbreviations}},
        {QStringLiteral("acceptCapitalised"),
         {QStringLiteral("Accept Initial Capitals and ALL CAPITALS"), options.acceptCapitalised}},
    };
    for (const auto &row : rows)
        layout->addWidget(addBox(row.first, row.second.first, row.second.second));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox *SpellOptionsDialog::addBox(const QString &name, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setChecked(checked);
    m_boxes.append(box);
    return box;
}

QCheckBox *SpellOptionsDialog::checkBox(const QString &objectName) const
{
    return findChild<QCheckBox *>(objectName);
}

SpellOptions SpellOptionsDialog::options() const
{
    const auto on = [this](const char *name) {
        return checkBox(QString::fromLatin1(name))->isChecked();
    };
    SpellOptions o;
    o.liveSpelling = on("liveSpelling");
    o.ignoreUpcase = on("ignoreUpcase");
    o.ignoreNumbers = on("ignoreNumbers");
    o.reportRepeated = on("reportRepeated");
    o.reportDoubledCaps = on("reportDoubledCaps");
    o.ignoreInternet = on("ignoreInternet");
    o.ignoreAbbreviations = on("ignoreAbbreviations");
    o.acceptCapitalised = on("acceptCapitalised");
    return o;
}

} // namespace kit
