// Win32Platform: settings file, registry, shell, clock, locale, screen and
// message boxes. Files and pictures are in files_win32.cpp and
// pictures_win32.cpp.
#include "platform/platform_win32.h"

#include <iterator>
#include <string_view>

#include "platform/handles_win32.h"
#include "platform/services_win32.h"
#include "platform/text_win32.h"
#include "platform/wic_win32.h"

namespace vistrel {

HKEY RootKey(RegRoot root) {
  switch (root) {
    case RegRoot::CurrentUser:
      return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
  }
  // An enum value outside the two cases falls through to a null key, and the registry calls then
  // fail and report it in their usual way.
  return nullptr;
}

Win32Platform::Win32Platform() = default;
Win32Platform::~Win32Platform() = default;

std::string Win32Platform::GetIniString(const std::string& section, const std::string& key,
                                        const std::string& def, const std::string& file) {
  return vistrel::GetIniString(section, key, def, file);
}

void Win32Platform::WriteIniString(const std::string& section, const std::string& key,
                                   const std::string& value, const std::string& file) {
  // Every text is converted to ANSI first, and the profile function's result is dropped, so a
  // failed write goes unreported.
  WritePrivateProfileStringA(Utf8ToAnsi(section).c_str(), Utf8ToAnsi(key).c_str(),
                             Utf8ToAnsi(value).c_str(), Utf8ToAnsi(file).c_str());
}

std::string Win32Platform::GetRegString(RegRoot root, const std::string& keyPath,
                                        const std::string& valueName, const std::string& def) {
  return vistrel::GetRegString(RootKey(root), keyPath, valueName, def);
}

bool Win32Platform::SetRegString(RegRoot root, const std::string& keyPath,
                                 const std::string& valueName, const std::string& text) {
  return vistrel::SetRegString(RootKey(root), keyPath, valueName, text);
}

void Win32Platform::DeleteRegValue(RegRoot root, const std::string& keyPath,
                                   const std::string& valueName) {
  vistrel::DeleteRegValue(RootKey(root), keyPath, valueName);
}

std::string Win32Platform::GetSpecialFolder(int csidl) {
  // owner_ is passed so that the shell has a parent for any window it shows; it is null until
  // SetOwnerWindow.
  return vistrel::GetSpecialFolder(csidl, owner_);
}

std::string Win32Platform::GetLoggedUser() { return vistrel::GetLoggedUser(); }

std::string Win32Platform::TodayText() {
  wchar_t buffer[128] = {};
  // The buffer size is given in wide characters, and a result of 0 means the date could not be
  // formatted, which gives an empty text.
  const int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer,
                               int(std::size(buffer)));
  return n > 0 ? WideToUtf8(buffer) : std::string();
}

int Win32Platform::TodayWeekday() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return int(now.wDayOfWeek) + 1;  // Windows counts Sunday as 0
}

float Win32Platform::SecondsSinceMidnight() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // For example, 13:05:07.250 gives 46800 + 300 + 7 + 0.25 = 47107.25.
  return float(now.wHour * 3600 + now.wMinute * 60 + now.wSecond) +
         float(now.wMilliseconds) / 1000.0f;
}

std::string BoolTextIn(LCID locale, bool value) {
  Bstr text;
  // VAR_LOCALBOOL asks for the locale's own word rather than the invariant True or False.
  const HRESULT hr =
      VarBstrFromBool(value ? VARIANT_TRUE : VARIANT_FALSE, locale, VAR_LOCALBOOL, text.out());
  if (FAILED(hr) || !text.get()) return value ? "True" : "False";
  // The BSTR's stored length is used rather than a search for its terminator.
  return WideToUtf8(std::wstring_view(text.get(), SysStringLen(text.get())));
}

std::string Win32Platform::BoolText(bool value) { return BoolTextIn(LOCALE_USER_DEFAULT, value); }

// These are the primary screen's dimensions as GetSystemMetrics reports them.
int Win32Platform::ScreenWidthPixels() { return GetSystemMetrics(SM_CXSCREEN); }
int Win32Platform::ScreenHeightPixels() { return GetSystemMetrics(SM_CYSCREEN); }

MsgAnswer Win32Platform::ShowMessage(const std::string& text, MsgButtons buttons) {
  const UINT kind = buttons == MsgButtons::YesNo ? MB_YESNO : MB_OK;
  const int pressed =
      MessageBoxW(owner_, Utf8ToWide(text).c_str(), L"Vistrel", kind | MB_DEFBUTTON1);
  // For an Ok box the result is ignored, so even a failed box answers Ok.
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  // A box that could not be shown answers No: the cautious road.
  return pressed == IDYES ? MsgAnswer::Yes : MsgAnswer::No;
}

}  // namespace vistrel
