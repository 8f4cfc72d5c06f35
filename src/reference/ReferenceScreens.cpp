#include "ReferenceScreens.h"

#include "DisplayFoodLaw.h"

#include <kit/services/ScreenRegistry.h>

void registerReferenceScreens()
{
    kit::ScreenRegistry::add(QStringLiteral("TfrmDisplayFoodLaw"),
                             [] { return new TfrmDisplayFoodLaw; });
}
