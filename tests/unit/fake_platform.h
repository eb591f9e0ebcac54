// A stand-in for Windows: in-memory settings file, registry, folders and
// pictures, and a log of every call that changes something, in order.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/platform.h"
#include "tests/support/whole_image.h"

namespace vistrel::testing {

// Reads never touch log. Writes, deletes, listings, picture loads, file commits, messages and
// wallpaper changes append their entry before any failure check, so a refused call still shows in
// the order it was tried.
class FakePlatform : public Platform {
 public:
  // What the fake world holds; tests set these directly.
  std::map<std::string, std::map<std::string, std::string>> ini;  // file|section -> key -> value
  // The root part is the enum's number from RegKey, not the HKLM or HKCU name used in the log.
  // Direct lookups must therefore build their keys with RegKey.
  std::map<std::string, std::string> registry;  // "root|key|value" -> text
  std::set<std::string> folders;                // existing folders, as given
  std::map<std::string, std::vector<std::string>> pictureLists;  // folder -> names
  std::map<std::string, Image> pictures;        // full path -> decoded picture
  std::map<std::string, std::vector<uint8_t>> files;  // written files
  // Settings writes and file commits to these paths are still logged but store nothing, and a file
  // commit reports failure.
  std::set<std::string> unwritablePaths;
  std::set<std::string> unlistableFolders;      // exist, but listing them fails
  std::vector<std::string> log;                 // ordered record of writes and shows
  // Consumed from the front, one per ShowMessage. Once the list is empty, a Yes/No box gets No and
  // any other box gets Ok.
  std::vector<MsgAnswer> answers;               // answers to message boxes, in turn
  std::string documents = "C:\\Users\\ana\\Documents";
  std::string user = "ana";
  std::string today = "12/14/2026";
  int weekday = 2;
  float seconds = 43210.5f;
  int screenW = 1024, screenH = 768;
  std::string trueText = "True", falseText = "False";
  std::string exePath = "C:\\Program Files\\Vistrel\\vistrel.exe";
  // When false, HKLM sets return false and HKLM deletes do nothing, though both are still logged.
  // HKCU calls are never affected.
  bool hklmWritable = true;

  static std::string IniKey(const std::string& file, const std::string& section) {
    return file + "|" + section;
  }
  static const char* RootName(RegRoot root) {
    return root == RegRoot::LocalMachine ? "HKLM" : "HKCU";
  }
  static std::string RegKey(RegRoot root, const std::string& key, const std::string& value) {
    return std::to_string(static_cast<uint32_t>(root)) + "|" + key + "|" + value;
  }

  std::string GetIniString(const std::string& section, const std::string& key,
                           const std::string& def, const std::string& file) override {
    auto s = ini.find(IniKey(file, section));
    if (s == ini.end()) return def;
    auto k = s->second.find(key);
    // A stored empty value reads as missing and yields def. Longer values are cut to their first
    // 254 characters.
    if (k == s->second.end() || k->second.empty()) return def;
    return k->second.substr(0, 254);
  }
  void WriteIniString(const std::string& section, const std::string& key,
                      const std::string& value, const std::string& file) override {
    // Logged before the writability check, so the log shows every attempted key even when the file
    // keeps nothing.
    log.push_back("ini " + key + "=" + value);
    if (unwritablePaths.count(file)) return;
    ini[IniKey(file, section)][key] = value;
  }
  std::string GetRegString(RegRoot root, const std::string& key, const std::string& value,
                           const std::string& def) override {
    auto it = registry.find(RegKey(root, key, value));
    return it == registry.end() ? def : it->second;
  }
  bool SetRegString(RegRoot root, const std::string& key, const std::string& value,
                    const std::string& text) override {
    log.push_back(std::string("reg ") + RootName(root) + "\\" + key + "\\" + value + "=" + text);
    if (root == RegRoot::LocalMachine && !hklmWritable) return false;
    registry[RegKey(root, key, value)] = text;
    return true;
  }
  void DeleteRegValue(RegRoot root, const std::string& key, const std::string& value) override {
    log.push_back(std::string("delete ") + RootName(root) + "\\" + key + "\\" + value);
    if (root == RegRoot::LocalMachine && !hklmWritable) return;
    registry.erase(RegKey(root, key, value));
  }
  std::string GetSpecialFolder(int csidl) override {
    return csidl == kCsidlPersonal ? documents : std::string();
  }
  std::string GetLoggedUser() override { return user; }
  bool FolderExists(const std::string& path) override {
    if (folders.count(path)) return true;
    // "C:\x\" and "C:\x" name the same folder.
    if (!path.empty() && path.back() == '\\') return folders.count(path.substr(0, path.size() - 1)) > 0;
    return folders.count(path + "\\") > 0;
  }
  std::optional<std::vector<std::string>> ListPictures(const std::string& folder) override {
    log.push_back("list " + folder);
    // An unlistable folder gives nullopt, while an unknown folder lists as empty. This lets tests
    // tell a failed listing from a folder with no pictures.
    if (unlistableFolders.count(folder)) return std::nullopt;
    auto it = pictureLists.find(folder);
    return it == pictureLists.end() ? std::vector<std::string>{} : it->second;
  }
  std::string ExecutablePath() override { return exePath; }
  std::string TodayText() override { return today; }
  int TodayWeekday() override { return weekday; }
  float SecondsSinceMidnight() override { return seconds; }
  std::string BoolText(bool v) override { return v ? trueText : falseText; }
  int ScreenWidthPixels() override { return screenW; }
  int ScreenHeightPixels() override { return screenH; }
  MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons) override {
    log.push_back(std::string("message ") + (buttons == MsgButtons::YesNo ? "yesno " : "ok ") + text);
    // For example, with answers {Yes} the first Yes/No box gets Yes and the second gets No.
    if (answers.empty()) return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    MsgAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::unique_ptr<PictureReader> OpenPicture(const std::string& path) override {
    log.push_back("load " + path);
    auto it = pictures.find(path);
    // A path missing from pictures gives nullptr, which is how a test makes a picture fail to
    // load.
    return it == pictures.end() ? nullptr : ReaderOver(it->second);
  }
  // Texture n is a solid colour that tells which one it was.
  static uint32_t TextureColour(int n) { return MakePixel(10 * n, 20 + n, 200 - n); }
  bool LoadTexture(int number, Image& out) override {
    // Numbers outside one to nine fail. Each texture is a 32 by 24 image of one colour, so texture
    // 5 is filled with MakePixel(50, 25, 195).
    if (number < 1 || number > 9) return false;
    out = Image(32, 24, TextureColour(number));
    return true;
  }
  // The file is logged and kept when it is committed, whole.
  std::unique_ptr<FileWriter> BeginReplaceFile(const std::string& path, uint64_t size) override {
    // The writer gathers the bytes. On commit the callback logs the path, returns false for an
    // unwritable path, and otherwise stores the bytes in files, replacing any earlier copy.
    return GatheringWriter(size, [this, path](const std::vector<uint8_t>& bytes) {
      log.push_back("file " + path);
      if (unwritablePaths.count(path)) return false;
      files[path] = bytes;
      return true;
    });
  }
  bool SetDesktopWallpaper(const std::string& path) override {
    // Only logs and returns true; the fake keeps no desktop state.
    log.push_back("wallpaper " + path);
    return true;
  }
};

}  // namespace vistrel::testing
