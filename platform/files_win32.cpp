// Win32Platform: folders, the picture list, the executable's path, replacing
// a file and the desktop wallpaper call. Paths go to Windows as UTF-16, so
// names that the ANSI code page cannot hold still work.
#include "platform/platform_win32.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles_win32.h"
#include "platform/text_win32.h"

namespace vistrel {
namespace {

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

// The suffix is lower-case ASCII.
bool EndsWithNoCase(std::wstring_view name, std::wstring_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::wstring_view tail = name.substr(name.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(),
                    [](wchar_t a, wchar_t b) { return AsciiLower(a) == b; });
}

// The file list's pattern "*.bmp;*.jpg;*.jpeg;*.gif": a star matches any run
// of characters, dots included, so only the ending counts.
bool IsPictureName(std::wstring_view name) {
  static constexpr std::array<std::wstring_view, 4> kEndings{L".bmp", L".jpg", L".jpeg", L".gif"};
  return std::any_of(kEndings.begin(), kEndings.end(),
                     [&](std::wstring_view e) { return EndsWithNoCase(name, e); });
}

// Letter case aside first, then exact, so the order never depends on the locale.
bool NameBefore(const std::wstring& a, const std::wstring& b) {
  const int c = CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE);
  if (c != CSTR_EQUAL) return c == CSTR_LESS_THAN;
  return a < b;
}

}  // namespace

bool Win32Platform::FolderExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::vector<std::string>> Win32Platform::ListPictures(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  std::wstring pattern = Utf8ToWide(folder);
  if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';

  WIN32_FIND_DATAW entry;
  FindHandle search(FindFirstFileW(pattern.c_str(), &entry));
  // Only "no such file" means listed and empty (a drive's root has no "." entry).
  if (!search.valid() && GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<std::string>{};
  if (!search.valid()) return std::nullopt;
  // Like the file list box: files only, hidden and system files left out.
  constexpr DWORD kSkipped =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  std::vector<std::wstring> names;
  do {
    if ((entry.dwFileAttributes & kSkipped) == 0 && IsPictureName(entry.cFileName)) {
      names.emplace_back(entry.cFileName);
    }
  } while (FindNextFileW(search.get(), &entry));
  // A listing cut short is not the folder's whole content.
  if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;

  std::sort(names.begin(), names.end(), NameBefore);
  std::vector<std::string> result;
  result.reserve(names.size());
  for (const std::wstring& name : names) result.push_back(WideToUtf8(name));
  return result;
}

std::string Win32Platform::ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return WideToUtf8(buffer);
    }
    if (buffer.size() >= 32768) return {};  // longer than any Windows path
    buffer.resize(buffer.size() * 2);
  }
}

namespace {

// Answers of a flush that mean the volume cannot flush at all (some network
// redirectors, RAM disks), not that a write failed.
bool VolumeCannotFlush(DWORD error) {
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
}

// Gives the open file the target's name, replacing the target. The name
// goes in the structure's tail with a null after it; its length is in bytes,
// the null left out.
bool RenameOver(HANDLE file, const std::wstring& target) {
  const size_t nameBytes = target.size() * sizeof(wchar_t);
  const size_t bytes = offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t);
  std::vector<FILE_RENAME_INFO> info((bytes + sizeof(FILE_RENAME_INFO) - 1) /
                                     sizeof(FILE_RENAME_INFO));
  info[0].ReplaceIfExists = TRUE;
  info[0].RootDirectory = nullptr;
  info[0].FileNameLength = DWORD(nameBytes);
  std::memcpy(info[0].FileName, target.c_str(), nameBytes + sizeof(wchar_t));
  return SetFileInformationByHandle(file, FileRenameInfo, info.data(), DWORD(bytes)) != FALSE;
}

// The new file is written beside the target and renamed over it only once
// it is whole, so a failed write never leaves a broken file behind. It is
// renamed while still open: open without sharing it cannot be deleted, so
// another run's sweep of left replacements never takes a finished file away
// before its rename.
class ReplacementFile final : public FileWriter {
 public:
  ReplacementFile(std::wstring target, std::wstring temp, HANDLE file)
      : target_(std::move(target)), temp_(std::move(temp)), file_(file) {}
  ~ReplacementFile() override {
    if (!committed_) {
      file_.Close();
      DeleteFileW(temp_.c_str());
    }
  }

  bool Write(uint64_t offset, const uint8_t* data, size_t size) override {
    if (!ok_) return false;
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    ok_ = SetFilePointerEx(file_.get(), at, nullptr, FILE_BEGIN) != FALSE;
    size_t done = 0;
    while (ok_ && done < size) {
      const DWORD chunk = DWORD(std::min<size_t>(size - done, 1u << 20));
      DWORD put = 0;
      ok_ = WriteFile(file_.get(), data + done, chunk, &put, nullptr) && put == chunk;
      done += put;
    }
    return ok_;
  }

  bool Commit() override {
    if (committed_ || !ok_) return ok_;
    // On the disk before the rename, so that a power cut just after it does
    // not leave an empty wallpaper file where the old one was. A volume that
    // cannot flush is no reason to give up: the rename alone still makes the
    // swap whole. Any other answer is a write that failed (a full disk, a
    // network volume's lost connection showing only now), and such a file
    // must not replace a good one.
    if (!FlushFileBuffers(file_.get()) && !VolumeCannotFlush(GetLastError())) return ok_ = false;
    if (!RenameOver(file_.get(), target_)) return ok_ = false;
    // The target now holds the whole file, flushed: that stands whatever the
    // close answers.
    committed_ = true;
    file_.Close();
    return true;
  }

 private:
  std::wstring target_, temp_;
  FileHandle file_;
  bool ok_ = true;
  bool committed_ = false;
};

// Whether name is target's name, a dot, a process number and ".tmp": the
// form of a replacement that an earlier run left behind.
bool IsLeftReplacement(std::wstring_view name, std::wstring_view target) {
  if (name.size() <= target.size() + 5 || !EndsWithNoCase(name, L".tmp")) return false;
  const std::wstring_view head = name.substr(0, target.size() + 1);
  if (!std::equal(head.begin(), head.end() - 1, target.begin(), target.end(),
                  [](wchar_t a, wchar_t b) { return AsciiLower(a) == AsciiLower(b); }) ||
      head.back() != L'.') {
    return false;
  }
  const std::wstring_view digits = name.substr(target.size() + 1, name.size() - target.size() - 5);
  return digits.size() <= 10 &&
         std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Removes what runs that died while writing left beside the target (a
// crash, a power cut, the session ending). A replacement of a run still
// going is open without sharing until it has the target's name, so it
// cannot be deleted.
void RemoveLeftReplacements(const std::wstring& target) {
  const size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
  const std::wstring name = target.substr(folder.size());
  WIN32_FIND_DATAW entry;
  FindHandle search(FindFirstFileW((target + L".*.tmp").c_str(), &entry));
  if (!search.valid()) return;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsLeftReplacement(entry.cFileName, name))
      DeleteFileW((folder + entry.cFileName).c_str());
  } while (FindNextFileW(search.get(), &entry));
}

}  // namespace

std::unique_ptr<FileWriter> Win32Platform::BeginReplaceFile(const std::string& path, uint64_t size) {
  std::wstring target = Utf8ToWide(path);
  if (target.empty()) return nullptr;
  // Windows will not rename over a read-only file; say so before writing
  // anything (Wine running as root would replace it).
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return nullptr;
  RemoveLeftReplacements(target);
  std::wstring temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  // DELETE access for the rename of the open file at the commit.
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  auto writer = std::make_unique<ReplacementFile>(std::move(target), std::move(temp), file);
  // The whole size at once: the pieces may come in any order.
  LARGE_INTEGER end;
  end.QuadPart = LONGLONG(size);
  if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) return nullptr;
  return writer;
}

bool Win32Platform::SetDesktopWallpaper(const std::string& path) {
  constexpr UINT kStore = SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE;
  std::wstring wide = Utf8ToWide(path);
  if (AnsiCanHold(wide)) {
    std::string ansi = Utf8ToAnsi(path);
    return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, ansi.data(), kStore) != FALSE;
  }
  // The ANSI call could not name this bitmap; the wide one can.
  return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wide.data(), kStore) != FALSE;
}

}  // namespace vistrel
