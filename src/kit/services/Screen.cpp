#include "Screen.h"

#include "ErrorGuard.h"
#include "Help.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShowEvent>

namespace kit {

Screen::Screen(QWidget *parent)
    : QDialog(parent)
{}

Screen::~Screen()
{
    // The buttons are children, deleted after this object's members: let go of them first.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
}

void Screen::setHelpContext(int context)
{
    setProperty(Help::ContextProperty, context);
}

int Screen::helpContext() const
{
    return property(Help::ContextProperty).toInt();
}

Screen::ButtonBinding &Screen::binding(QAbstractButton *button)
{
    auto it = m_buttons.find(button);
    if (it == m_buttons.end()) {
        it = m_buttons.insert(button, ButtonBinding());
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            buttonClicked(button);
        });
        connect(button, &QObject::destroyed, this, [this, button] { m_buttons.remove(button); });
    }
    return *it;
}

void Screen::setModalResult(QAbstractButton *button, int result)
{
    binding(button).modalResult = result;
}

void Screen::onClicked(QAbstractButton *button, std::function<void()> handler)
{
    binding(button).handler = std::move(handler);
}

void Screen::buttonClicked(QAbstractButton *button)
{
    const ButtonBinding b = m_buttons.value(button);
    QPointer<Screen> self(this);
    if (b.modalResult != 0)
        setResult(b.modalResult);
    if (b.handler)
        guarded(b.handler);
    if (self && b.modalResult != 0 && result() != 0 && isVisible())
        done(result());
}

void Screen::done(int result)
{
    if (m_closing)
        return QDialog::done(result);
    // A focused data control writes what it holds before the close handler looks at the data.
    QPointer<QWidget> focused = focusWidget();
    if (focused)
        focused->clearFocus();
    m_closing = true;
    const bool closed = guarded([this] { formClose(); });
    m_closing = false;
    if (!closed) {
        setResult(0);
        if (focused)
            focused->setFocus();
        return;
    }
    QDialog::done(result);
}

void Screen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { formShow(); });
}

void Screen::keyPressEvent(QKeyEvent *event)
{
    const bool plain = event->modifiers() == Qt::NoModifier
                       || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                  || (event->key() == Qt::Key_Escape && !m_escapeRejects))) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kit
