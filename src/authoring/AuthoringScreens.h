#pragma once

// Makes the screens of SOP authoring available to kit::ScreenRegistry under their class names
// ("TfrmQuestPrompt", "TfrmQuestionnaire", "TfrmVelmora"). Called once at program start.
void registerAuthoringScreens();
