#pragma once

#include "FileDialogs.h"

#include <QStringList>

#include <deque>

namespace kit {

// A FileDialogs for tests: answers from a script (an empty text cancels) and records the filters
// asked for. With no answer left the dialog counts as cancelled. A save dialog records the
// preselected filter's caption and, when a chosenFilters entry is left, the user picks it.
class ScriptedFileDialogs : public FileDialogs
{
public:
    QString openFile(QWidget *, const QString &filter) override
    {
        filters << filter;
        return nextAnswer();
    }
    QString saveFile(QWidget *, const QString &filter, QString *selected) override
    {
        filters << filter;
        preselected << (selected ? *selected : QString());
        if (!chosenFilters.empty()) {
            if (selected)
                *selected = chosenFilters.front();
            chosenFilters.pop_front();
        }
        return nextAnswer();
    }

    std::deque<QString> answers;
    std::deque<QString> chosenFilters;
    QStringList filters;
    QStringList preselected;

private:
    QString nextAnswer()
    {
        if (answers.empty())
            return QString();
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace kit
