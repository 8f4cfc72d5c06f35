#pragma once

#include <functional>

// Opens the help file "Velmora" at a context number (the page Help/<context>.html in the
// program's folder). The one place the screens of this area open help through, so that the
// program's help service can take over here and tests can record the requests.
void openHelpContext(int context);

using HelpContextOpener = std::function<void(int context)>;
// Installs an opener and returns the previous one; an empty opener restores the default.
HelpContextOpener setHelpContextOpener(HelpContextOpener opener);
