#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>

class QAbstractButton;

namespace kit {

// Base of the program's modal screens.
//
// Handlers run inside the error guard: an exception is shown by the default error handler.
// formShow() runs each time the screen is shown, after its child controls have been shown; an
// error in it is reported and the screen opens all the same. formClose() runs on every way of
// closing (a modal-result button, done(), the window's close box); an error in it is reported,
// the close is abandoned and the modal result cleared, so the screen stays open.
//
// A button with a modal result sets it before its click handler runs; the screen then closes
// with that result when the handler returns, also when the handler threw. A handler that wants
// the screen to stay open sets the result back to 0 (setResult(0)).
//
// Enter and Esc press no button unless the screen says so (setEscapeRejects).
class Screen : public QDialog
{
    Q_OBJECT

public:
    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    void setHelpContext(int context);
    int helpContext() const;

    void setModalResult(QAbstractButton *button, int result);
    void onClicked(QAbstractButton *button, std::function<void()> handler);

    void setEscapeRejects(bool on) { m_escapeRejects = on; }

    void done(int result) override;

protected:
    virtual void formShow() {}
    virtual void formClose() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct ButtonBinding
    {
        int modalResult = 0;
        std::function<void()> handler;
    };

    ButtonBinding &binding(QAbstractButton *button);
    void buttonClicked(QAbstractButton *button);

    QHash<QAbstractButton *, ButtonBinding> m_buttons;
    bool m_closing = false;
    bool m_escapeRejects = false;
};

} // namespace kit
