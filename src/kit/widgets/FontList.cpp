#include "FontList.h"

#include <QFontDatabase>

#include <algorithm>

namespace kit {

FontList::FontList(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    QStringList families = QFontDatabase::families();
    families.removeDuplicates();
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    addItems(families);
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
