#include "ToolBarSpellButton.h"

#include <kit/richedit/RichEdit.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>

namespace {

// "abc" over a tick, in the colours given.
QPixmap drawGlyph(const QColor &letters, const QColor &tick)
{
    constexpr int size = 24;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(kit::pixelFont(QStringLiteral("Arial"), 11, true));
    p.setPen(letters);
    p.drawText(QRect(0, 0, size, 13), Qt::AlignCenter, QStringLiteral("abc"));
    QPainterPath path;
    path.moveTo(5, 16);
    path.lineTo(10, 21);
    path.lineTo(20, 12);
    p.setPen(QPen(tick, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    return pixmap;
}

} // namespace

ToolBarSpellButton::ToolBarSpellButton(QWidget *parent)
    : QToolButton(parent)
{
    auto *action = new QAction(glyph(), QStringLiteral("Spell Check"), this);
    action->setObjectName(QStringLiteral("SpeedButton1Action"));
    action->setToolTip(QStringLiteral("Check the spelling of the text"));
    setDefaultAction(action);
    setAutoRaise(true);
    hide();
}

QIcon ToolBarSpellButton::glyph()
{
    QIcon icon;
    icon.addPixmap(drawGlyph(QColor(0x1F, 0x3A, 0x93), QColor(0xC6, 0x28, 0x28)), QIcon::Normal);
    icon.addPixmap(drawGlyph(QColor(0x9E, 0x9E, 0x9E), QColor(0xBD, 0xBD, 0xBD)),
                   QIcon::Disabled);
    return icon;
}

void ToolBarSpellButton::standIn(kit::RichEditWindow *window)
{
    QToolBar *bar = window->toolBar();
    const QList<QAction *> actions = bar->actions();
    const qsizetype redo = actions.indexOf(window->action(QStringLiteral("redo")));
    QAction *before = redo >= 0 && redo + 1 < actions.size() ? actions.at(redo + 1) : nullptr;
    QAction *action = defaultAction();
    bar->insertAction(before, action);
    action->setEnabled(!window->editor()->isReadOnly());
    // As high as Undo and Redo, the glyph scaled to fit.
    auto *shown = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    const QWidget *undo = bar->widgetForAction(window->action(QStringLiteral("undo")));
    if (shown && undo) {
        const int height = undo->sizeHint().height();
        shown->setIconSize(QSize(height - 4, height - 4));
        shown->setFixedHeight(height);
    }
    connect(window, &QDialog::finished, this, [bar, action] {
        bar->removeAction(action);
        action->setEnabled(true);
    });
}
