#include "ReferenceScreens.h"

#include "HelpResources.h"

#include <kit/services/ScreenRegistry.h>

void registerReferenceScreens()
{
    kit::ScreenRegistry::add(QStringLiteral("TfrmHelpResources"),
                             [] { return new TfrmHelpResources; });
}
