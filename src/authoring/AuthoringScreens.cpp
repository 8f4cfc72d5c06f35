#include "AuthoringScreens.h"

#include "DefineSteps.h"
#include "QuestPrompt.h"
#include "Questionnaire.h"
#include "SOPMaker.h"
#include "VelmoraForm.h"

#include <kit/services/ScreenRegistry.h>

void registerAuthoringScreens()
{
    kit::ScreenRegistry::add(QStringLiteral("TfrmQuestPrompt"),
                             [] { return new TfrmQuestPrompt; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmQuestionnaire"),
                             [] { return new TfrmQuestionnaire; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmVelmora"), [] { return new TfrmVelmora; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmSOPMaker"), [] { return new TfrmSOPMaker; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmDefineSOPSteps"),
                             [] { return new TfrmDefineSOPSteps; });
}
