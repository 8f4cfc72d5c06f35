#pragma once

#include "FileDialogs.h"

#include <QStringList>

#include <deque>

namespace kit {

// A FileDialogs for tests: answers from a script (an empty text cancels) and records the filters
// asked for. With no answer left the dialog counts as cancelled.
class ScriptedFileDialogs : public FileDialogs
{
public:
    QString openFile(QWidget *, const QString &filter) override
    {
        filters << filter;
        if (answers.empty())
            return QString();
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    QStringList filters;
};

} // namespace kit
