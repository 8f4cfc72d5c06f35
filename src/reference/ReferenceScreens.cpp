#include "ReferenceScreens.h"

#include "HelpResources.h"
#include "LoadFoodLaw.h"
#include "LoadTS.h"

#include <kit/services/ScreenRegistry.h>

void registerReferenceScreens()
{
    kit::ScreenRegistry::add(QStringLiteral("TfrmHelpResources"),
                             [] { return new TfrmHelpResources; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmFoodLaw"), [] { return new TfrmFoodLaw; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmLoadTraining"),
                             [] { return new TfrmLoadTraining; });
}
