#include "ReferenceScreens.h"

#include "TrainingSession.h"

#include <kit/services/ScreenRegistry.h>

void registerReferenceScreens()
{
    kit::ScreenRegistry::add(QStringLiteral("TfrmTrainingSession"),
                             [] { return new TfrmTrainingSession; });
}
