#pragma once

// Registers the shell's screens with kit::ScreenRegistry under their class names
// ("TfrmFacilityInfo", "TfrmContactInformation"), so that any screen can open them.
void registerShellScreens();
