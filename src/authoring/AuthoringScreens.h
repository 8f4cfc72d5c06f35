#pragma once

// Makes the screens of SOP authoring available to kit::ScreenRegistry under their class names
// ("TfrmQuestPrompt", "TfrmQuestionnaire", "TfrmVelmora", "TfrmSOPMaker"). Called once at
// program start.
void registerAuthoringScreens();
