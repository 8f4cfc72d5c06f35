#pragma once

#include "Messages.h"

#include <QStringList>

#include <deque>

namespace kit {

// A Messages that records every text and answers confirmations from a script, for tests.
// A confirmation without a scripted answer is answered No.
class ScriptedMessages : public Messages
{
public:
    void showMessage(const QString &text) override { shown << text; }
    bool confirm(const QString &text) override
    {
        confirmed << text;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList shown;
    QStringList confirmed;
    std::deque<bool> answers;
};

} // namespace kit
