#include "ReferenceScreens.h"

#include <kit/services/ScreenRegistry.h>

void registerReferenceScreens()
{
}
