/*
 * Registers a factory for each reference screen under its class name, so other code can create a
 * screen by name through kit::ScreenRegistry::show, as the food-code button does. Each factory
 * builds a new screen with no parent every time it is called.
 */
#include "ReferenceScreens.h"

#include "DisplayFoodLaw.h"
#include "HelpResources.h"
#include "LoadFoodLaw.h"
#include "LoadTS.h"
#include "TrainingSession.h"

#include <kit/services/ScreenRegistry.h>

void registerReferenceScreens()
{
    kit::ScreenRegistry::add(QStringLiteral("TfrmDisplayFoodLaw"),
                             [] { return new TfrmDisplayFoodLaw; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmHelpResources"),
                             [] { return new TfrmHelpResources; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmFoodLaw"), [] { return new TfrmFoodLaw; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmLoadTraining"),
                             [] { return new TfrmLoadTraining; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmTrainingSession"),
                             [] { return new TfrmTrainingSession; });
}
