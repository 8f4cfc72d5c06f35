#pragma once

#include <QComboBox>
#include <QElapsedTimer>

namespace kit {

// The font families installed on the machine, by their plain names and sorted; the user can
// only pick an entry. Typing picks the entry that begins with what was typed, blanks included
// ("DejaVu Serif"): a blank typed within a name goes on with the name instead of opening the
// list.
class FontList : public QComboBox
{
    Q_OBJECT

public:
    explicit FontList(QWidget *parent = nullptr);

    // The plain names of the installed families ("Nimbus Sans", never "Nimbus Sans [urw]"),
    // each once, sorted with letter case ignored.
    static QStringList installedFamilies();

    // Selects the entry whose whole name matches, letter case ignored; none when no entry does.
    // Returns whether an entry is selected.
    bool selectByName(const QString &name);
    // The selected entry's name; empty when none is selected.
    QString selectedName() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QElapsedTimer m_lastTyped;
};

} // namespace kit
