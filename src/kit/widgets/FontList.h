#pragma once

#include <QComboBox>

namespace kit {

// The fonts installed on the machine, sorted by name; the user can only pick an entry.
class FontList : public QComboBox
{
    Q_OBJECT

public:
    explicit FontList(QWidget *parent = nullptr);

    // Selects the entry whose whole name matches, letter case ignored; none when no entry does.
    // Returns whether an entry is selected.
    bool selectByName(const QString &name);
    // The selected entry's name; empty when none is selected.
    QString selectedName() const;
};

} // namespace kit
