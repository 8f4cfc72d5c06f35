#pragma once

#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedMessages.h"
#include "kit/spell/LiveSpelling.h"
#include "kit/spell/SpellChecker.h"

#include <QTemporaryDir>
#include <QTextEdit>

// A plain editor with live spelling, on a checker whose files live in a folder of its own;
// messages go to a script.
struct LiveSpellingFixture
{
    LiveSpellingFixture()
        : checker(dir.path(), kit::SpellChecker::defaultDictionaryBase())
        , live(new kit::LiveSpelling(&checker, &editor))
    {}

    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    QTemporaryDir dir;
    kit::SpellChecker checker;
    QTextEdit editor;
    kit::LiveSpelling *live; // a child of the editor
};
