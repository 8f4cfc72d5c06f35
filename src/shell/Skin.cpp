#include "Skin.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

const QColor kButtonFace(0xEC, 0xE9, 0xE2);
const QColor kHighlight(0x1F, 0x5F, 0x99);
const QColor kBase(0xFF, 0xFF, 0xFF);
const QColor kText(0x1B, 0x1B, 0x1B);
const QColor kFrame(0x8A, 0x93, 0x9E);

} // namespace

Skin::Skin()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("VelmoraSkin"));
}

void Skin::install()
{
    auto *skin = new Skin;
    QApplication::setStyle(skin);
    QApplication::setPalette(skin->standardPalette());
}

QPalette Skin::standardPalette() const
{
    QPalette p(kButtonFace);
    p.setColor(QPalette::Window, kButtonFace);
    p.setColor(QPalette::Button, kButtonFace);
    p.setColor(QPalette::Base, kBase);
    p.setColor(QPalette::AlternateBase, kButtonFace.lighter(104));
    p.setColor(QPalette::WindowText, kText);
    p.setColor(QPalette::Text, kText);
    p.setColor(QPalette::ButtonText, kText);
    p.setColor(QPalette::Highlight, kHighlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, kHighlight);
    p.setColor(QPalette::LinkVisited, QColor(0x6A, 0x2C, 0x91));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFB, 0xE6));
    p.setColor(QPalette::ToolTipText, kText);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return p;
}

void Skin::polish(QPalette &palette)
{
    palette = standardPalette();
}

void Skin::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                         QPainter *painter, const QWidget *widget) const
{
    if (element != PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Command buttons: a rounded, softly lit panel that darkens while pressed.
    const bool enabled = option->state & State_Enabled;
    const bool pressed = option->state & (State_Sunken | State_On);
    const bool hovered = enabled && (option->state & State_MouseOver);
    const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);

    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor top = QColor(0xFD, 0xFD, 0xFB);
    QColor bottom = QColor(0xD9, 0xDD, 0xE3);
    if (hovered) {
        top = QColor(0xF4, 0xF9, 0xFF);
        bottom = QColor(0xC8, 0xDB, 0xEF);
    }
    if (pressed)
        std::swap(top, bottom);
    if (!enabled) {
        top = kButtonFace;
        bottom = kButtonFace;
    }
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(r, 4, 4);
    painter->fillPath(path, fill);
    const bool focused = option->state & State_HasFocus;
    painter->setPen(QPen(focused ? kHighlight : kFrame, 1));
    painter->drawPath(path);
    painter->restore();
}

int Skin::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ButtonMargin)
        return 8;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
