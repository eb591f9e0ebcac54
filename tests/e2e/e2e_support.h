// Helpers for the end-to-end tests: the real vistrel.exe started as a child
// process under Wine, its windows and message boxes, the settings file, the
// registry and the wallpaper bitmap it leaves behind.
#pragma once

#include "platform/windows_win32.h"

#include <shlobj.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/image.h"
#include "wallpaper/bmp.h"
#include "tests/support/whole_image.h"

namespace vistrel::e2e {

// The executable's Windows path (the build gives its Unix path; Wine shows
// the Unix root as drive Z:).
inline std::wstring ExePath() {
  std::wstring path = L"Z:";
  for (const char* p = VISTREL_EXE; *p; ++p) path += (*p == '/') ? L'\\' : wchar_t(*p);
  return path;
}

inline std::wstring ShotsFolder() {
  std::wstring path = L"Z:";
  for (const char* p = VISTREL_SHOTS_DIR; *p; ++p) path += (*p == '/') ? L'\\' : wchar_t(*p);
  CreateDirectoryW(path.c_str(), nullptr);
  return path + L"\\";
}

// A text of plain ASCII as the program's ANSI text (the tests' paths are).
inline std::string Ansi(const std::wstring& text) {
  std::string s;
  for (wchar_t c : text) s += char(c);
  return s;
}

// The words for true and false as the settings file holds them: the
// system's own in English and Portuguese; "True" and "False" in German,
// whose "Wahr" would not read back.
inline std::string Word(bool value) {
  const bool portuguese = PRIMARYLANGID(GetUserDefaultLangID()) == LANG_PORTUGUESE;
  if (portuguese) return value ? "Verdadeiro" : "Falso";
  return value ? "True" : "False";
}

// The documents folder, with a trailing backslash: the program's data folder.
inline std::wstring Documents() {
  wchar_t buf[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, buf);
  std::wstring path = buf;
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path;
}

inline std::string ReadBytes(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string out;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(h);
  return out;
}

inline bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
  CloseHandle(h);
  return ok;
}

inline std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The names of a folder's files.
inline std::vector<std::wstring> Entries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE f = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (f == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  } while (FindNextFileW(f, &fd));
  FindClose(f);
  return names;
}

inline bool FileExists(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A fresh, empty folder (its old files removed).
inline std::wstring FreshFolder(const std::wstring& path) {
  CreateDirectoryW(path.c_str(), nullptr);
  WIN32_FIND_DATAW fd;
  HANDLE f = FindFirstFileW((path + L"\\*").c_str(), &fd);
  if (f != INVALID_HANDLE_VALUE) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::wstring file = path + L"\\" + fd.cFileName;
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(file.c_str());
      }
    } while (FindNextFileW(f, &fd));
    FindClose(f);
  }
  return path;
}

// The settings file, written as raw code page 1252 lines under [Config].
inline std::wstring IniPath() { return Documents() + L"vistrel.ini"; }
inline void WriteIni(const std::vector<std::string>& lines) {
  std::string text = "[Config]\r\n";
  for (const std::string& l : lines) text += l + "\r\n";
  WriteBytes(IniPath(), text);
}
// One key's value as the file holds it (raw bytes), or "<none>".
inline std::string IniValue(const std::string& key) {
  const std::string text = ReadBytes(IniPath());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    pos = end + 1;
  }
  return "<none>";
}

// Registry text values; "<none>" when missing.
inline std::wstring RegText(HKEY root, const wchar_t* key, const wchar_t* value) {
  wchar_t buf[1024] = {};
  DWORD size = sizeof buf - sizeof(wchar_t);
  DWORD type = 0;
  if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, &type, buf, &size) != ERROR_SUCCESS)
    return L"<none>";
  return buf;
}
inline void SetRegText(HKEY root, const wchar_t* key, const wchar_t* value, const std::wstring& text) {
  RegSetKeyValueW(root, key, value, REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
}
inline void DeleteRegValue(HKEY root, const wchar_t* key, const wchar_t* value) {
  HKEY h;
  if (RegOpenKeyExW(root, key, 0, KEY_SET_VALUE, &h) == ERROR_SUCCESS) {
    RegDeleteValueW(h, value);
    RegCloseKey(h);
  }
}

inline constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
inline constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The child process: ended on destruction if it still runs.
class Child {
 public:
  explicit Child(const std::wstring& args) {
    std::wstring line = L"\"" + ExePath() + L"\"";
    if (!args.empty()) line += L" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      process_ = pi.hProcess;
      pid_ = pi.dwProcessId;
      CloseHandle(pi.hThread);
    }
  }
  ~Child() {
    if (process_) {
      if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
      CloseHandle(process_);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD pid() const { return pid_; }
  // The exit code, or STILL_ACTIVE when it has not ended within ms.
  DWORD Wait(DWORD ms = 60000) {
    if (!process_ || WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
  }

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

struct WindowSearch {
  DWORD pid;
  const wchar_t* cls;
  HWND found;
};
inline BOOL CALLBACK MatchWindow(HWND h, LPARAM p) {
  auto* s = reinterpret_cast<WindowSearch*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(h, &owner);
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  if (owner == s->pid && IsWindowVisible(h) && lstrcmpW(cls, s->cls) == 0) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of the process with the class given, within ms.
inline HWND FindWindowOf(DWORD pid, const wchar_t* className, DWORD ms = 20000) {
  WindowSearch s{pid, className, nullptr};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}

// A window's text, asked of the window itself (GetWindowText does not ask a
// control of another process); empty when it does not answer in time.
inline std::wstring WindowText(HWND h) {
  wchar_t buf[2048] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(h, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buf), SMTO_BLOCK, 5000,
                      &length);
  return buf;
}

inline BOOL CALLBACK LongestStatic(HWND h, LPARAM p) {
  wchar_t cls[32] = {};
  GetClassNameW(h, cls, 32);
  if (lstrcmpiW(cls, L"Static") == 0) {
    std::wstring t = WindowText(h);
    auto* best = reinterpret_cast<std::wstring*>(p);
    if (t.size() > best->size()) *best = t;
  }
  return TRUE;
}

// The longest static text of a message box: its message.
inline std::wstring MessageBoxText(HWND box) {
  std::wstring best;
  EnumChildWindows(box, LongestStatic, reinterpret_cast<LPARAM>(&best));
  return best;
}

// Presses a message box's button (IDOK, IDYES, IDNO).
inline void Answer(HWND box, int id) {
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(box, id)));
}

// A BMP of one colour (0x00RRGGBB), written by the program's own encoder:
// the decoders under test are Windows'.
inline std::string SolidBmp(int w, int h, uint32_t colour) {
  const std::vector<uint8_t> bytes = EncodeBmp(Image(w, h, colour));
  return {bytes.begin(), bytes.end()};
}

// A BMP file read back; an empty image when the bytes are no 24- or 32-bit BMP.
inline Image ReadBmp(const std::string& bytes) {
  Image out;
  DecodeBmp({bytes.begin(), bytes.end()}, out);
  return out;
}

}  // namespace vistrel::e2e
