#include "ScreenGeometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kit {

namespace {

// A caption above a control starts this far above the control's top, as the contact screen's
// "Web Site" over its web-address field.
constexpr int CaptionRise = 16;

QLabel *caption(QWidget *control, const QString &text)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    label->setFont(control->font());
    label->resize(label->sizeHint());
    return label;
}

} // namespace

QPoint placeWithin(const QRect &available, const QPoint &designed, const QSize &outer)
{
    const auto within = [](int place, int first, int room, int extent) {
        return std::max(first, std::min(place, first + room - extent));
    };
    return {within(designed.x(), available.left(), available.width(), outer.width()),
            within(designed.y(), available.top(), available.height(), outer.height())};
}

void placeOnScreen(QWidget *window, const QPoint &designed, const QSize &outer)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    window->move(screen ? placeWithin(screen->availableGeometry(), designed, outer) : designed);
}

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QPushButton *placedButton(QWidget *parent,
                          const char *objectName,
                          const QString &caption,
                          const QRect &design)
{
    auto *button = placed(new QPushButton(caption, parent), objectName, design);
    button->setAutoDefault(false);
    return button;
}

QLabel *captionAbove(QWidget *control, const QString &text)
{
    QLabel *label = caption(control, text);
    label->move(control->x(), control->y() - CaptionRise);
    return label;
}

QLabel *captionBeside(QWidget *control, const QString &text, int left)
{
    QLabel *label = caption(control, text);
    label->move(left, control->y() + (control->height() - label->height()) / 2);
    return label;
}

} // namespace kit
