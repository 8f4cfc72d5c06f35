#pragma once

#include <QString>

#include <exception>
#include <memory>

namespace kit {

// The program's message boxes: plain messages with an OK button under the application title
// and Yes/No confirmations captioned "Confirm". Screens call the current instance; tests install
// a scripted one (ScriptedMessages) so that no test ever waits on a real dialog.
class Messages
{
public:
    virtual ~Messages() = default;

    virtual void showMessage(const QString &text) = 0;
    // True when the user answers Yes.
    virtual bool confirm(const QString &text) = 0;

    // The application's default error handler: shows an exception's own message (nothing for
    // kit::Aborted, whose reason was shown before).
    void showError(const std::exception &error);

    static Messages &instance();
    // Installs a replacement and returns the previous one; nullptr restores the default.
    static std::unique_ptr<Messages> install(std::unique_ptr<Messages> messages);
};

// Shows messages with QMessageBox.
class DialogMessages : public Messages
{
public:
    void showMessage(const QString &text) override;
    bool confirm(const QString &text) override;
};

} // namespace kit
