// Loading the settings into the window's controls, running their reactions,
// and saving them from there: every start loads, every close of the window saves.
#pragma once

#include "settings/config.h"

namespace vistrel {

class Platform;
class Form1Model;

// Loading: screen, data folder, the settings file, then the window's controls
// (running their reactions) and the process-wide values.
void GetConfig(Platform& platform, Form1Model& form, ProcessSettings& process);

// The settings as the window's controls hold them.
ConfigSettings ConfigFromForm(const Form1Model& form);

// Saving: the window's controls to the settings file of this process.
void SalvarConfig(Platform& platform, const Form1Model& form, const ProcessSettings& process);

}  // namespace vistrel
