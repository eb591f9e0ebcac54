// Loading a settings file of arbitrary values, then saving: the window's
// controls always hold what they can (one position and one interval
// selected, the folder ending in "\", ticks among the nine textures), the
// saved file is in its fixed form, and loading what was saved gives the same
// controls again. The input is the file's lines, "key=value".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "settings/config.h"
#include "tests/unit/fake_platform.h"
#include "window/form1_model.h"
#include "window/form1_settings.h"

namespace {

using vistrel::Form1Model;
using vistrel::ProcessSettings;
using vistrel::fuzz::Require;
using vistrel::testing::FakePlatform;

const std::string kDocs = "C:\\Users\\ana\\Documents";
const std::string kIni = kDocs + "\\vistrel.ini";

// Everything of the window that loading decides.
auto Controls(const Form1Model& f) {
  std::vector<int> boxes;
  for (int n = 1; n <= 9; ++n) {
    boxes.push_back(f.Check1(n).value);
    boxes.push_back(f.Check1(n).enabled);
  }
  auto check = [](const vistrel::CheckBoxState& c) {
    return std::tuple(c.value, c.enabled, c.visible);
  };
  auto image = [](const vistrel::ImageLayer& i) {
    return std::tuple(int(i.picture), i.visible, i.stretch, i.left, i.top, i.width, i.height);
  };
  return std::tuple(f.Text1(), f.SelectedOpt(), f.SelectedOptTrocar(), check(f.ChkBorda()),
                    check(f.CheckP()), check(f.CheckSombra()), boxes, f.CmdBordaVisible(),
                    f.ShadowPreview(), image(f.Image2()), image(f.Image7()), image(f.Image9()),
                    image(f.Image10()), image(f.ImgLL()), f.Picture4BackColor(),
                    f.Picture6BackColor());
}

auto Process(const ProcessSettings& p) {
  return std::tuple(p.ScreenArea.Width, p.ScreenArea.Height, p.DataFolder, p.Position, p.Trocar,
                    p.Borda, p.Proporcao);
}

// "," and then each ticked number, ascending, each followed by ",".
bool WellFormedTexturas(const std::string& t) {
  if (t.empty() || t[0] != ',') return false;
  char last = '0';
  for (size_t i = 1; i < t.size(); i += 2) {
    if (i + 1 >= t.size() || t[i + 1] != ',' || t[i] <= last || t[i] > '9') return false;
    last = t[i];
  }
  return true;
}

void CheckLoaded(const Form1Model& f, const ProcessSettings& p) {
  Require(f.SelectedOpt() >= 1 && f.SelectedOpt() <= 3);
  Require(f.SelectedOptTrocar() >= 1 && f.SelectedOptTrocar() <= 3);
  Require(p.Position == f.SelectedOpt() && p.Trocar == f.SelectedOptTrocar());
  Require(p.Borda == (f.ChkBorda().value == 1) && p.Proporcao == (f.CheckP().value == 1));
  Require(!f.Text1().empty() && f.Text1().back() == '\\');
  Require(f.ShadowPreview() == (f.CheckSombra().value == 1 && f.SelectedOpt() == 1));
  for (int n = 1; n <= 9; ++n) {
    Require(f.Check1(n).value == 0 || f.Check1(n).value == 1);
    Require(f.Check1(n).enabled == p.Borda);
  }
  Require(f.Image7().visible == p.Borda && f.Image10().visible == p.Borda);
}

void CheckSaved(FakePlatform& platform, const Form1Model& f) {
  auto& keys = platform.ini[FakePlatform::IniKey(kIni, "Config")];
  // The system's words, or English where those would not read back.
  auto isBool = [&](const std::string& v) {
    return v == platform.trueText || v == platform.falseText || v == "True" || v == "False";
  };
  Require(keys["Pasta"] == f.Text1());
  Require(keys["Position"] == std::to_string(f.SelectedOpt()));
  Require(keys["Trocar"] == std::to_string(f.SelectedOptTrocar()));
  Require(isBool(keys["Borda"]) && isBool(keys[vistrel::kKeyProporcao]) &&
          isBool(keys["CheckSombra"]));
  Require(WellFormedTexturas(keys["Texturas"]));
}

void Run(const std::map<std::string, std::string>& file, const char* yes, const char* no) {
  FakePlatform platform;
  platform.documents = kDocs;
  platform.folders = {kDocs, "D:\\Fotos", "D:\\Fotos\\Viagem\\"};
  platform.trueText = yes;
  platform.falseText = no;
  for (const auto& [key, value] : file)
    platform.ini[FakePlatform::IniKey(kIni, "Config")][key] = value;

  Form1Model first;
  ProcessSettings firstProcess;
  vistrel::GetConfig(platform, first, firstProcess);
  CheckLoaded(first, firstProcess);
  vistrel::SalvarConfig(platform, first, firstProcess);
  CheckSaved(platform, first);
  const auto saved = platform.ini;

  Form1Model second;
  ProcessSettings secondProcess;
  vistrel::GetConfig(platform, second, secondProcess);
  Require(Controls(second) == Controls(first));
  Require(Process(secondProcess) == Process(firstProcess));
  vistrel::SalvarConfig(platform, second, secondProcess);
  Require(platform.ini == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One "key=value" a line; a line without "=" or a section line is skipped.
  std::map<std::string, std::string> file;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || (!line.empty() && line[0] == '[')) continue;
    file[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
  }
  Run(file, "True", "False");
  Run(file, "Verdadeiro", "Falso");
  Run(file, "Wahr", "Falsch");  // a system word that TextToBool does not know
  return 0;
}
