#pragma once

// Makes the screens of the reference library available to kit::ScreenRegistry under their class
// names. Called once at program start.
void registerReferenceScreens();
