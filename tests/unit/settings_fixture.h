// A fake world with a documents folder and a settings file, shared by the
// settings and window tests.
#pragma once

#include <string>
#include <vector>

#include "settings/config.h"
#include "tests/unit/fake_platform.h"
#include "window/form1_model.h"
#include "window/form1_settings.h"

namespace vistrel::testing {

inline const std::string kDocs = "C:\\Users\\ana\\Documents";
inline const std::string kIni = kDocs + "\\vistrel.ini";
inline const std::string kProporcaoKey = "propor\xC3\xA7\xC3\xA3o";

class SettingsWorld {
 public:
  FakePlatform platform;
  Form1Model form;
  ProcessSettings process;
  std::vector<std::string> trace;
  int focusTries = 0;

  SettingsWorld() {
    platform.documents = kDocs;
    platform.folders.insert(kDocs);
    form.Trace = [this](std::string_view s) { trace.emplace_back(s); };
    // Hidden while loading: the focus never takes.
    form.FocusPicture2 = [this] {
      ++focusTries;
      return false;
    };
  }

  void Set(const std::string& key, const std::string& value) {
    platform.ini[FakePlatform::IniKey(kIni, "Config")][key] = value;
  }
  std::string Get(const std::string& key) {
    return platform.ini[FakePlatform::IniKey(kIni, "Config")][key];
  }
  void Load() { GetConfig(platform, form, process); }
  std::vector<int> TickedTextures() const {
    std::vector<int> out;
    for (int n = 1; n <= 9; ++n)
      if (form.Check1(n).value == 1) out.push_back(n);
    return out;
  }
};

}  // namespace vistrel::testing
