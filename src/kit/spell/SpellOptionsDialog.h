#pragma once

#include "SpellOptions.h"

#include <QDialog>

class QCheckBox;
class QListWidget;

namespace kit {

class SpellChecker;

// The checker's options and, given the checker, its custom dictionary, whose words can be
// taken out again. Nothing is changed before OK.
class SpellOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SpellOptionsDialog(const SpellOptions &options, SpellChecker *checker = nullptr,
                                QWidget *parent = nullptr);

    SpellOptions options() const;
    QCheckBox *checkBox(const QString &objectName) const;
    QStringList customWords() const;
    void removeCustomWord(const QString &word);

    // Puts the options and the removals into the checker.
    void apply();

private:
    QCheckBox *addBox(const QString &name, const QString &caption, bool checked);

    QList<QCheckBox *> m_boxes;
    SpellChecker *m_checker;
    QListWidget *m_words = nullptr;
};

} // namespace kit
