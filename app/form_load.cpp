#include "app/form_load.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "settings/text.h"
#include "wallpaper/fitting.h"
#include "wallpaper/random.h"
#include "wallpaper/schedule.h"
#include "window/form1_model.h"
#include "window/form1_settings.h"

namespace vistrel {
namespace {

constexpr char kUserLabelPrefix[] = "Usu\xC3\xA1rio: ";  // "Usuário: "

constexpr char kMissingFolderQuestion[] =
    "A pasta especificada n\xC3\xA3o existe ou n\xC3\xA3o cont\xC3\xA9m arquivos de imagem para "
    "papel de parede\r\n\r\nDeseja especificar outra pasta?";

// Lone carriage returns and the two blanks before "definida" are the message's own.
constexpr char kEmptyFolderMessage[] =
    "A pasta que voc\xC3\xAA definiu n\xC3\xA3o possui arquivos de imagem\r\r"
    "Por este motivo o Vistrel n\xC3\xA3o ir\xC3\xA1 trocar o papel de parede\r\r"
    "Voc\xC3\xAA pode definir outra pasta ou copiar arquivos de imagem para a pasta que "
    "est\xC3\xA1  definida";

enum class ChangeRoad { Ended, NormalStart, EmptyFolder };

WallpaperInputs InputsFor(const Form1Model& form, const ProcessSettings& process) {
  WallpaperInputs in;
  in.screenWidth = process.ScreenArea.Width;
  in.screenHeight = process.ScreenArea.Height;
  in.dataFolder = process.DataFolder;
  in.borda = process.Borda;
  in.proporcao = process.Proporcao;
  // The composition reads the window's controls, which hold the loaded settings.
  in.backgroundOn = form.ChkBorda().value == 1;
  for (int n = 1; n <= 9; ++n) in.texturesEnabled[size_t(n - 1)] = form.Check1(n).value == 1;
  in.centreSelected = form.Opt(1);
  in.innerShadow = form.CheckSombra().value == 1;
  return in;
}

ChangeRoad ChangeRun(Platform& platform, Form1Model& form, const ProcessSettings& process,
                     RandomGenerator* random, StartResult& result) {
  const std::string file = SettingsFilePath(process);
  const std::string today = platform.TodayText();
  const int weekday = platform.TodayWeekday();

  // "Trocou" is read only where the interval asks for the date test.
  std::string trocou;
  if (process.Trocar == 2 || (process.Trocar == 3 && weekday == 1))
    trocou = platform.GetIniString(kConfigSection, kKeyTrocou, "", file);
  if (!IsChangeDue(process.Trocar, trocou, today, weekday)) return ChangeRoad::Ended;

  if (!platform.FolderExists(form.Text1())) {
    if (platform.ShowMessage(kMissingFolderQuestion, MsgButtons::YesNo) == MsgAnswer::Yes)
      return ChangeRoad::NormalStart;
    return ChangeRoad::Ended;
  }

  const std::optional<std::vector<std::string>> listed = platform.ListPictures(form.Text1());
  // A folder that is there but cannot be listed: nothing to tell the user at log-on.
  if (!listed) return ChangeRoad::Ended;
  const std::vector<std::string>& candidates = *listed;
  if (candidates.empty()) {
    platform.ShowMessage(kEmptyFolderMessage, MsgButtons::Ok);
    return ChangeRoad::EmptyFolder;
  }

  std::unique_ptr<RandomGenerator> own;
  if (!random) {
    own = std::make_unique<SeededRandom>(platform.SecondsSinceMidnight());
    random = own.get();
  }
  form.SetText1(WithBackslash(form.Text1()));
  const float r = random->Next();
  const int32_t index = PickCandidateIndex(static_cast<int32_t>(candidates.size()), r);
  const std::string picked = form.Text1() + candidates[size_t(index)];

  // Recorded before the wallpaper, so a failed change still counts for the day.
  if (process.Trocar != 1) platform.WriteIniString(kConfigSection, kKeyTrocou, today, file);

  result.wallpaperTried = true;
  result.wallpaper =
      SetWallPaper(platform, *random, InputsFor(form, process), picked, process.Position);
  return ChangeRoad::Ended;
}

}  // namespace

std::string ArgumentText(const std::string& commandLine) {
  size_t i = 0;
  if (i < commandLine.size() && commandLine[i] == '"') {
    const size_t close = commandLine.find('"', 1);
    i = close == std::string::npos ? commandLine.size() : close + 1;
  } else {
    while (i < commandLine.size() && commandLine[i] != ' ' && commandLine[i] != '\t') ++i;
  }
  while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  return commandLine.substr(i);
}

std::string RunEntryText(const std::string& executablePath) {
  // The folder, a backslash, the name without its extension, ".exe".
  const size_t slash = executablePath.find_last_of('\\');
  const std::string folder = slash == std::string::npos ? std::string() : executablePath.substr(0, slash);
  std::string name = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return "\"" + folder + "\\" + name + ".exe\" T";
}

void WriteRunEntry(Platform& platform) {
  const std::string text = RunEntryText(platform.ExecutablePath());
  // One entry in all, or every log-on would start two change runs.
  if (platform.SetRegString(RegRoot::LocalMachine, kRunKey, kRunValue, text) ||
      platform.GetRegString(RegRoot::LocalMachine, kRunKey, kRunValue, "") == text) {
    platform.DeleteRegValue(RegRoot::CurrentUser, kRunKey, kRunValue);
    return;
  }
  platform.SetRegString(RegRoot::CurrentUser, kRunKey, kRunValue, text);
}

StartResult Form1Load(Platform& platform, Form1Model& form, ProcessSettings& process,
                      const std::string& argumentText, RandomGenerator* random) {
  StartResult result;
  GetConfig(platform, form, process);
  form.SetLabel1(kUserLabelPrefix + platform.GetLoggedUser());

  if (argumentText == "T") {
    result.changeRun = true;
    switch (ChangeRun(platform, form, process, random, result)) {
      case ChangeRoad::Ended:
        return result;
      case ChangeRoad::EmptyFolder:
        // Neither the Run entry nor "Trocou"; the texture previews stay empty.
        form.RunWindowSetup(2);
        result.outcome = StartOutcome::ShowWindow;
        return result;
      case ChangeRoad::NormalStart:
        break;  // Yes to choosing another folder: on as a normal start

    }
  }
  WriteRunEntry(platform);
  form.RunWindowSetup(1);
  result.outcome = StartOutcome::ShowWindow;
  return result;
}

}  // namespace vistrel
