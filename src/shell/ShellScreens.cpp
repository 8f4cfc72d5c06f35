#include "ShellScreens.h"

#include "ContactForm.h"
#include "FacilityInfo.h"

#include <kit/services/ScreenRegistry.h>

void registerShellScreens()
{
    kit::ScreenRegistry::add(QStringLiteral("TfrmFacilityInfo"),
                             [] { return new TfrmFacilityInfo; });
    kit::ScreenRegistry::add(QStringLiteral("TfrmContactInformation"),
                             [] { return new TfrmContactInformation; });
}
