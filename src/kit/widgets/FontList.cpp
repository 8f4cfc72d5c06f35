#include "FontList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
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

void FontList::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
                       || event->modifiers() == Qt::ShiftModifier;
    const bool typing = m_lastTyped.isValid()
                        && m_lastTyped.elapsed() < QApplication::keyboardInputInterval();
    if (event->key() == Qt::Key_Space && plain && typing) {
        // The list's own search, which holds what was typed so far.
        QAbstractItemView *list = view();
        list->setCurrentIndex(model()->index(currentIndex(), modelColumn()));
        const int before = currentIndex();
        list->keyboardSearch(event->text());
        const int found = list->currentIndex().row();
        if (found >= 0 && found != before) {
            setCurrentIndex(found);
            Q_EMIT activated(found);
            Q_EMIT textActivated(itemText(found));
        }
        m_lastTyped.restart();
        event->accept();
        return;
    }
    if (plain && !event->text().isEmpty() && event->text().at(0).isPrint())
        m_lastTyped.restart();
    QComboBox::keyPressEvent(event);
}

QString FontList::selectedName() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

} // namespace kit
