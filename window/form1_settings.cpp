/*
 * Loads the settings file into the window model and turns the model's controls back into settings
 * for saving. GetConfig fixes the screen and data folder, reads the file, fills the folder text
 * and the process values, then sets each control through its setter, so its reactions run in an
 * order where each sees the state the earlier ones left. ConfigFromForm reads the controls' values
 * back, and SalvarConfig writes them to the process's settings file.
 */
#include "window/form1_settings.h"

#include "settings/config.h"
#include "window/form1_model.h"

namespace vistrel {

void GetConfig(Platform& platform, Form1Model& form, ProcessSettings& process) {
  FixScreenAndDataFolder(platform, process);
  const ConfigSettings c = ReadConfigSettings(platform, SettingsFilePath(process));
  form.SetText1(ResolvePictureFolder(platform, c.Pasta));
  TakeProcessValues(c, process);

  // The order below matters: each value runs the reactions of its control.
  form.SetCheckSombra(c.CheckSombra ? 1 : 0);
  // An out-of-range Position leaves the option as it was, because SelectOpt ignores it.
  form.SelectOpt(c.Position);
  form.SelectOptTrocar(c.Trocar);
  // This runs explicitly because SelectOpt runs no reactions when the saved option is already the
  // selected one.
  form.ChooseSample();
  for (int n = 1; n <= 9; ++n)
    if (c.Texturas[n - 1]) form.SetCheck1(n, 1);
  form.SetChkBorda(c.Borda ? 1 : 0);
  form.SetCheckP(c.Proporcao ? 1 : 0);
  form.SetPicture4BackColor(kPreviewScreenColour);
  form.SetPicture6BackColor(kPreviewScreenColour);
}

ConfigSettings ConfigFromForm(const Form1Model& form) {
  ConfigSettings c;
  c.Pasta = form.Text1();
  // Loading always selects one option of each group; 1 stands in before it.
  c.Position = static_cast<int16_t>(form.SelectedOpt() != 0 ? form.SelectedOpt() : 1);
  c.Trocar = static_cast<int16_t>(form.SelectedOptTrocar() != 0 ? form.SelectedOptTrocar() : 1);
  c.Borda = form.ChkBorda().value == 1;
  c.Proporcao = form.CheckP().value == 1;
  c.CheckSombra = form.CheckSombra().value == 1;
  for (int n = 1; n <= 9; ++n) c.Texturas[n - 1] = form.Check1(n).value == 1;
  return c;
}

void SalvarConfig(Platform& platform, const Form1Model& form, const ProcessSettings& process) {
  WriteConfigSettings(platform, ConfigFromForm(form), SettingsFilePath(process));
}

}  // namespace vistrel
