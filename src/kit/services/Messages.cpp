#include "Messages.h"

#include "Aborted.h"

#include "kit/db/DbError.h"

#include <QApplication>
#include <QMessageBox>

namespace kit {

namespace {

std::unique_ptr<Messages> &current()
{
    static std::unique_ptr<Messages> messages = std::make_unique<DialogMessages>();
    return messages;
}

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Velmora") : name;
}

} // namespace

void Messages::showError(const std::exception &error)
{
    if (dynamic_cast<const Aborted *>(&error))
        return;
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        showMessage(db->message());
    else
        showMessage(QString::fromLocal8Bit(error.what()));
}

Messages &Messages::instance()
{
    return *current();
}

std::unique_ptr<Messages> Messages::install(std::unique_ptr<Messages> messages)
{
    std::unique_ptr<Messages> previous = std::move(current());
    current() = messages ? std::move(messages) : std::make_unique<DialogMessages>();
    return previous;
}

void DialogMessages::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool DialogMessages::confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace kit
