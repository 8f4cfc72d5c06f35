#pragma once

#include "SpellOptions.h"

#include <QDialog>

class QCheckBox;

namespace kit {

class SpellOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SpellOptionsDialog(const SpellOptions &options, QWidget *parent = nullptr);

    SpellOptions options() const;
    QCheckBox *checkBox(const QString &objectName) const;

private:
    QCheckBox *addBox(const QString &name, const QString &caption, bool checked);

    QList<QCheckBox *> m_boxes;
};

} // namespace kit
