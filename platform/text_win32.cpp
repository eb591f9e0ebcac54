/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page with the two Windows conversion
 * calls. Each call is made twice: first with no buffer to learn the length, then to fill a string
 * of exactly that length. ANSI conversions always pass through UTF-16. Empty input, input longer
 * than INT_MAX units, or a failed length query give empty text.
 */
#include "platform/text_win32.h"

#include <climits>

#include "platform/windows_win32.h"

namespace vistrel {
namespace {

// Texts longer than an int can count are not handed to Windows at all.
bool Countable(size_t n) { return n <= size_t(INT_MAX); }

std::wstring ToWide(UINT codePage, std::string_view text) {
  if (text.empty() || !Countable(text.size())) return {};
  // With a null buffer and size 0 the call only returns the needed length. Because the input
  // length is given explicitly, that length has no terminator.
  const int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out.data(), n);
  return out;
}

std::string FromWide(UINT codePage, std::wstring_view text) {
  if (text.empty() || !Countable(text.size())) return {};
  const int n =
      WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(std::wstring_view text) { return FromWide(CP_UTF8, text); }
// Windows converts only between a code page and UTF-16. A failure at either step empties the
// result.
std::string Utf8ToAnsi(std::string_view text) { return FromWide(CP_ACP, Utf8ToWide(text)); }
std::string AnsiToUtf8(std::string_view text) { return WideToUtf8(ToWide(CP_ACP, text)); }

bool AnsiCanHold(std::wstring_view text) {
  // Empty text fits any code page and is not handed to Windows.
  if (text.empty()) return true;
  if (!Countable(text.size())) return false;
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()),
                                    nullptr, 0, nullptr, &usedDefault);
  // A zero length or any default character already decides the answer, before a buffer is built.
  if (n <= 0 || usedDefault) return false;
  // The round trip catches a best-fit mapping that the flag did not stop.
  std::string ansi(size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), ansi.data(), n,
                      nullptr, &usedDefault);
  return !usedDefault && ToWide(CP_ACP, ansi) == text;
}

}  // namespace vistrel
