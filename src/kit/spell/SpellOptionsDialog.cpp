#include "SpellOptionsDialog.h"

#include "SpellChecker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit {

SpellOptionsDialog::SpellOptionsDialog(const SpellOptions &options, SpellChecker *checker,
                                       QWidget *parent)
    : QDialog(parent)
    , m_checker(checker)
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
    if (m_checker) {
        layout->addWidget(new QLabel(QStringLiteral("Custom dictionary:"), this));
        m_words = new QListWidget(this);
        m_words->setObjectName(QStringLiteral("customWords"));
        m_words->addItems(m_checker->customWords());
        m_words->sortItems();
        layout->addWidget(m_words);
        auto *remove = new QPushButton(QStringLiteral("Remove Word"), this);
        remove->setObjectName(QStringLiteral("btnRemoveWord"));
        remove->setAutoDefault(false);
        connect(remove, &QPushButton::clicked, this, [this] {
            if (QListWidgetItem *item = m_words->currentItem())
                removeCustomWord(item->text());
        });
        layout->addWidget(remove);
    }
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

QStringList SpellOptionsDialog::customWords() const
{
    QStringList words;
    for (int i = 0; m_words && i < m_words->count(); ++i)
        words.append(m_words->item(i)->text());
    return words;
}

void SpellOptionsDialog::removeCustomWord(const QString &word)
{
    if (m_words)
        qDeleteAll(m_words->findItems(word, Qt::MatchExactly));
}

void SpellOptionsDialog::apply()
{
    if (!m_checker)
        return;
    const QStringList kept = customWords();
    for (const QString &word : m_checker->customWords()) {
        if (!kept.contains(word))
            m_checker->removeWord(word);
    }
    m_checker->setOptions(options());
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
