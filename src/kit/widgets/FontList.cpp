#include "FontList.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace kit {

QStringList FontList::installedFamilies()
{
    // Where two foundries offer a family, Qt names both "Family [Foundry]". No other program
    // knows those names, and a font is asked for by family alone.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList families = QFontDatabase::families();
    for (QString &family : families)
        family.remove(foundry);
    families.removeDuplicates();
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return families;
}

FontList::FontList(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    addItems(installedFamilies());
    setCurrentIndex(-1);
}

bool FontList::selectByName(const QString &name)
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return true;
        }
    }
    setCurrentIndex(-1);
    return false;
}

QString FontList::selectedName() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

} // namespace kit
