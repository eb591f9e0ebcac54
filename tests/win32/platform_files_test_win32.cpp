// Win32Platform under Wine: folder test, the picture list, replacing a file
// and the desktop wallpaper call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/handles_win32.h"
#include "platform/image.h"
#include "platform/platform_win32.h"
#include "platform/text_win32.h"
#include "tests/support/whole_image.h"
#include "tests/win32/test_support_win32.h"

namespace vistrel {
namespace {

using testing::Bytes;
using testing::FolderEntries;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// "ŁÓDŹ-圖.jpg": letters that code page 1252 cannot hold.
const std::wstring kForeignName = L"\u0141\u00D3D\u0179-\u5716.jpg";

// Each case pairs a path with the answer FolderExists must give: a folder counts with or without a
// trailing backslash and under a name outside code page 1252, while a file, a missing path and the
// empty string do not.
TEST(Win32PlatformFiles, FolderExistsOnlyForFolders) {
  TempFolder folder;
  ASSERT_TRUE(CreateDirectoryW(folder.wfile(L"sub").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(folder.wfile(kForeignName).c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(folder.wfile(L"file.jpg"), Bytes("x")));
  Win32Platform platform;
  struct Case {
    std::string path;
    bool exists;
  } cases[] = {
      {folder.file(L"sub"), true},
      {folder.file(L"sub") + "\\", true},
      {folder.file(kForeignName), true},
      {folder.file(L"file.jpg"), false},
      {folder.file(L"missing"), false},
      {folder.file(L"missing") + "\\", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform.FolderExists(c.path), c.exists) << c.path;
}

// The expected list is in name order without regard to case; extensions match in any case, while
// longer extensions, bare extensions as names, a hidden file and a folder named like a picture are
// all left out.
TEST(Win32PlatformFiles, ListPicturesMatchesTheFourPatternsInAFixedOrder) {
  TempFolder folder;
  const std::wstring files[] = {
      L"b.JPG",
      L"a.bmp",
      L"C.Gif",
      L"d.jpeg",
      L"E.JPEG",
      L"two.dots.gif",
      L"A.BMP.gif",
      kForeignName,
      // decoys
      L"photo.png",
      L"x.jpeg2",
      L"y.jpgx",
      L"z.bmp.txt",
      L"gif",
      L"jpg",
      L"noext",
      L"hidden.jpg",
  };
  for (const std::wstring& name : files) ASSERT_TRUE(WriteBytes(folder.wfile(name), Bytes("x")));
  // Only the hidden attribute sets this file apart from b.JPG, so its absence from the list shows
  // that hidden files are skipped.
  ASSERT_TRUE(SetFileAttributesW(folder.wfile(L"hidden.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CreateDirectoryW(folder.wfile(L"folder.jpg").c_str(), nullptr));

  Win32Platform platform;
  const std::vector<std::string> expected = {
      "a.bmp",  "A.BMP.gif", "b.JPG",        "C.Gif",
      "d.jpeg", "E.JPEG",    "two.dots.gif", WideToUtf8(kForeignName),
  };
  EXPECT_EQ(platform.ListPictures(folder.path()), expected);
  // A trailing backslash on the folder must give the same list.
  EXPECT_EQ(platform.ListPictures(folder.path() + "\\"), expected);
}

// ListPictures returns the name as UTF-8, and the name must open again when it is joined back onto
// the folder.
TEST(Win32PlatformFiles, ListedNameThatAnsiCannotHoldStillOpens) {
  TempFolder folder;
  const std::vector<uint8_t> bmp = testing::MakeBmp24(2, 2, [](int, int) { return 0x336699u; });
  ASSERT_TRUE(WriteBytes(folder.wfile(kForeignName), bmp));
  Win32Platform platform;
  const std::vector<std::string> names =
      platform.ListPictures(folder.path()).value_or(std::vector<std::string>{});
  ASSERT_EQ(names.size(), 1u);
  Image image;
  ASSERT_TRUE(LoadWholePicture(platform, folder.path() + "\\" + names[0], image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.at(1, 1), MakePixel(0x33, 0x66, 0x99));
}

// A folder without pictures is listed and empty; one that cannot be listed
// at all gives nothing, so the change run can tell the two apart.
TEST(Win32PlatformFiles, ListingTellsAnEmptyFolderFromOneThatCannotBeListed) {
  TempFolder folder;
  Win32Platform platform;
  const auto empty = platform.ListPictures(folder.path());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());

  ASSERT_TRUE(WriteBytes(folder.wfile(L"notas.txt"), Bytes("x")));
  // A text file and a folder named sub.jpg still leave the listing present but empty.
  ASSERT_TRUE(CreateDirectoryW(folder.wfile(L"sub.jpg").c_str(), nullptr));
  const auto noPictures = platform.ListPictures(folder.path() + "\\");
  ASSERT_TRUE(noPictures.has_value());
  EXPECT_TRUE(noPictures->empty());

  // A missing folder, a file's path and the empty string each give no value at all, unlike the
  // empty lists above.
  EXPECT_FALSE(platform.ListPictures(folder.file(L"missing")).has_value());
  EXPECT_FALSE(platform.ListPictures(folder.file(L"notas.txt")).has_value());
  EXPECT_FALSE(platform.ListPictures("").has_value());
}

TEST(Win32PlatformReplace, ReplacesAnExistingFileAndLeavesNoTemporary) {
  TempFolder folder;
  const std::wstring target = folder.wfile(L"VL_temp.bmp");
  ASSERT_TRUE(WriteBytes(target, Bytes("old contents, longer than the new")));
  // The pattern makes the bytes vary through the whole buffer, so a chunk written at the wrong
  // offset changes the result; for example, i = 251 gives 1757 + 1 = 1758, stored as 1758 mod 256
  // = 222.
  std::vector<uint8_t> bytes(2'500'000);  // more than one write
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 251);
  Win32Platform platform;
  EXPECT_TRUE(ReplaceWholeFile(platform, folder.file(L"VL_temp.bmp"), bytes));
  EXPECT_EQ(ReadBytes(target), bytes);
  // Only the target may be left in the folder, so no temporary survives the replacement.
  EXPECT_EQ(FolderEntries(folder.wpath()), std::vector<std::wstring>{L"VL_temp.bmp"});

  // An empty buffer replaces the file with one of zero length; it does not keep the old bytes.
  EXPECT_TRUE(ReplaceWholeFile(platform, folder.file(L"VL_temp.bmp"), {}));
  EXPECT_TRUE(ReadBytes(target).empty());
}

TEST(Win32PlatformReplace, CreatesAMissingFileUnderAForeignName) {
  TempFolder folder;
  Win32Platform platform;
  EXPECT_TRUE(ReplaceWholeFile(platform, folder.file(kForeignName), Bytes("new")));
  EXPECT_EQ(ReadBytes(folder.wfile(kForeignName)), Bytes("new"));
  EXPECT_EQ(FolderEntries(folder.wpath()), std::vector<std::wstring>{kForeignName});
}

// Four targets that cannot be replaced: a read-only file, a folder in the file's place, a path
// whose parent folder is missing, and the empty path.
TEST(Win32PlatformReplace, FailureLeavesTheOldFileAndNoTemporary) {
  TempFolder folder;
  const std::wstring readOnly = folder.wfile(L"locked.bmp");
  ASSERT_TRUE(WriteBytes(readOnly, Bytes("old")));
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CreateDirectoryW(folder.wfile(L"folder.bmp").c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(folder.wfile(L"folder.bmp\\inside"), Bytes("kept")));
  Win32Platform platform;

  EXPECT_FALSE(ReplaceWholeFile(platform, WideToUtf8(readOnly), Bytes("new")));
  EXPECT_EQ(ReadBytes(readOnly), Bytes("old"));

  EXPECT_FALSE(ReplaceWholeFile(platform, folder.file(L"folder.bmp"), Bytes("new")));
  EXPECT_EQ(ReadBytes(folder.wfile(L"folder.bmp\\inside")), Bytes("kept"));

  EXPECT_FALSE(ReplaceWholeFile(platform, folder.file(L"missing\\VL_temp.bmp"), Bytes("new")));
  EXPECT_FALSE(ReplaceWholeFile(platform, "", Bytes("new")));

  // After all four failures the folder holds only what was there before.
  EXPECT_EQ(FolderEntries(folder.wpath()),
            (std::vector<std::wstring>{L"folder.bmp", L"locked.bmp"}));
}

// What runs that died while writing left behind goes at the next write;
// only names of that exact form, and never one that a running write holds.
TEST(Win32PlatformReplace, RemovesReplacementsThatEarlierRunsLeft) {
  TempFolder folder;
  // Removed names are the target, a dot, decimal digits and .tmp, matched without regard to case;
  // 4000000000 is removed, while the eleven-digit name, which is beyond 4294967295, is kept.
  const std::wstring left[] = {L"VL_temp.bmp.123.tmp", L"vl_TEMP.BMP.4000000000.TMP"};
  const std::wstring kept[] = {
      L"VL_temp.bmp.tmp",     L"VL_temp.bmp..tmp",      L"VL_temp.bmp.12a.tmp",
      L"VL_temp.bmp.12.tmp.txt", L"VL_temp.bmp.12345678901.tmp", L"other.bmp.7.tmp",
      L"XVL_temp.bmp.7.tmp",  L"VL_temp.bmp.busy.tmp"};
  for (const auto& name : left) ASSERT_TRUE(WriteBytes(folder.wfile(name), Bytes("left")));
  for (const auto& name : kept) ASSERT_TRUE(WriteBytes(folder.wfile(name), Bytes("kept")));
  // Another change run, still writing its replacement.
  const std::wstring busy = folder.wfile(L"VL_temp.bmp.77.tmp");
  // Share mode 0 with DELETE access keeps any other open of the file from succeeding while this
  // handle lives, as a running writer's would.
  FileHandle open(
      CreateFileW(busy.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(open.valid());

  Win32Platform platform;
  EXPECT_TRUE(ReplaceWholeFile(platform, folder.file(L"VL_temp.bmp"), Bytes("new")));
  EXPECT_EQ(ReadBytes(folder.wfile(L"VL_temp.bmp")), Bytes("new"));
  for (const auto& name : left) EXPECT_FALSE(testing::FileExists(folder.wfile(name))) << WideToUtf8(name);
  for (const auto& name : kept) EXPECT_EQ(ReadBytes(folder.wfile(name)), Bytes("kept")) << WideToUtf8(name);
  EXPECT_TRUE(testing::FileExists(busy));
}

// Points this program's import of a kernel32 function elsewhere for as long
// as it lives. The program's own code is linked into this test, so its calls
// go there too.
class ImportRedirect {
 public:
  // If the import is not found, slot_ stays null, active() reports false and both swaps do
  // nothing.
  ImportRedirect(const char* function, void* to) : slot_(ImportSlot(function)) { Swap(to); }
  ~ImportRedirect() { Swap(saved_); }
  ImportRedirect(const ImportRedirect&) = delete;
  ImportRedirect& operator=(const ImportRedirect&) = delete;
  bool active() const { return slot_ != nullptr; }
  // Gives the address that was in the slot, so a replacement can still call the real function.
  template <class Function>
  Function original() const {
    return reinterpret_cast<Function>(saved_);
  }

 private:
  // Walks the main module's import descriptors until one has a zero Name, stepping the name thunks
  // and the address slots in parallel. Ordinal imports are skipped, and the first name match in
  // any imported module wins, because the module name is not checked.
  static void** ImportSlot(const char* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         imp->Name; ++imp) {
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
      for (; names->u1.AddressOfData; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::string(reinterpret_cast<const char*>(byName->Name)) == function)
          return reinterpret_cast<void**>(&slots->u1.Function);
      }
    }
    return nullptr;
  }
  void Swap(void* to) {
    if (!slot_) return;
    DWORD was = 0;
    // The import slots may sit on a read-only page, so they are made writable for the store and
    // then given back their old protection.
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &was);
    // Only the first swap saves the slot, so the restoring swap in the destructor does not
    // overwrite the original address.
    if (!saved_) saved_ = *slot_;
    *slot_ = to;
    VirtualProtect(slot_, sizeof *slot_, was, &was);
  }
  void** slot_ = nullptr;
  void* saved_ = nullptr;
};

// FlushFileBuffers answering as a volume whose flush fails with a given error.
struct FlushFails {
  // The members are static because the replacement must be a plain function with no object to
  // carry state.
  static DWORD error;
  static int calls;
  static BOOL WINAPI Flush(HANDLE) {
    ++calls;
    SetLastError(error);
    return FALSE;
  }
};
DWORD FlushFails::error = 0;
int FlushFails::calls = 0;

// Some volumes cannot flush at all, and the replacement still takes place;
// any other flush error is a write that failed, and the old file stays as
// it was, with no temporary left.
TEST(Win32PlatformReplace, FlushErrorsStopTheReplacementUnlessTheVolumeCannotFlush) {
  const std::vector<uint8_t> old = {'B', 'M', 0, 0, 0xFF, 0x80, 0, 7};
  const std::vector<uint8_t> fresh(70'000, 0x5A);
  struct Case {
    DWORD error;
    bool replaced;
  } cases[] = {
      {ERROR_INVALID_FUNCTION, true}, {ERROR_NOT_SUPPORTED, true}, {ERROR_DISK_FULL, false},
      {ERROR_NETNAME_DELETED, false}, {ERROR_WRITE_FAULT, false},
  };
  Win32Platform platform;
  for (const Case& c : cases) {
    // A fresh folder for each case keeps a temporary left by one case from affecting the next.
    TempFolder folder;
    const std::wstring target = folder.wfile(L"VL_temp.bmp");
    ASSERT_TRUE(WriteBytes(target, old));
    FlushFails::error = c.error;
    FlushFails::calls = 0;
    bool result = false;
    {
      ImportRedirect flush("FlushFileBuffers", reinterpret_cast<void*>(&FlushFails::Flush));
      ASSERT_TRUE(flush.active());
      result = ReplaceWholeFile(platform, folder.file(L"VL_temp.bmp"), fresh);
    }
    // Exactly one flush per replacement: a retry or a skipped flush would change the count.
    EXPECT_EQ(FlushFails::calls, 1) << c.error;
    EXPECT_EQ(result, c.replaced) << c.error;
    EXPECT_EQ(ReadBytes(target), c.replaced ? fresh : old) << c.error;
    EXPECT_EQ(FolderEntries(folder.wpath()), std::vector<std::wstring>{L"VL_temp.bmp"}) << c.error;
  }
}

// A second change run that starts while the first is committing (two log-on
// entries, a change started by hand) sweeps replacements before it writes
// its own. Here it starts at the moment the first run's file is closed, the
// first moment that file could be deleted: the first run's change must
// still land whole, and the second run's after it.
struct SecondRun {
  static Win32Platform* platform;
  static std::string target;
  static ImportRedirect* close;
  static std::unique_ptr<FileWriter> writer;
  static bool started;
  // The fake process id gives the second writer a temporary named differently from the first
  // run's, VL_temp.bmp.4242.tmp below.
  static DWORD WINAPI OtherProcessId() { return 4242; }
  // Runs the real CloseHandle first, so the first run's file is already closed when the second run
  // starts. The started flag limits this to the first close; any later close, including those made
  // while the second run starts, passes straight through.
  static BOOL WINAPI CloseThenStart(HANDLE handle) {
    const BOOL closed = close->original<BOOL(WINAPI*)(HANDLE)>()(handle);
    if (!started) {
      started = true;
      // The process id is faked only for the second writer's start, and the fake ends with this
      // scope.
      ImportRedirect pid("GetCurrentProcessId", reinterpret_cast<void*>(&OtherProcessId));
      if (pid.active()) writer = platform->BeginReplaceFile(target, 3);
    }
    return closed;
  }
};
Win32Platform* SecondRun::platform = nullptr;
std::string SecondRun::target;
ImportRedirect* SecondRun::close = nullptr;
std::unique_ptr<FileWriter> SecondRun::writer;
bool SecondRun::started = false;

TEST(Win32PlatformReplace, ASecondRunStartingDuringACommitTakesNothingAway) {
  TempFolder folder;
  const std::wstring target = folder.wfile(L"VL_temp.bmp");
  ASSERT_TRUE(WriteBytes(target, Bytes("old")));
  const std::vector<uint8_t> first(100'000, 0xA5);
  Win32Platform platform;
  SecondRun::platform = &platform;
  SecondRun::target = folder.file(L"VL_temp.bmp");
  SecondRun::started = false;

  // The first writer is opened and filled before CloseHandle is redirected, so only closes made
  // during Commit can start the second run.
  std::unique_ptr<FileWriter> writer = platform.BeginReplaceFile(SecondRun::target, first.size());
  ASSERT_TRUE(writer && writer->Write(0, first.data(), first.size()));
  bool committed = false;
  {
    ImportRedirect close("CloseHandle", reinterpret_cast<void*>(&SecondRun::CloseThenStart));
    ASSERT_TRUE(close.active());
    SecondRun::close = &close;
    committed = writer->Commit();
    // The pointer is cleared before the redirect it points to is destroyed.
    SecondRun::close = nullptr;
  }
  writer.reset();
  const std::unique_ptr<FileWriter> second = std::move(SecondRun::writer);
  ASSERT_TRUE(SecondRun::started);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(committed);
  // The first run's bytes must land whole, and the second run's temporary must still be in place.
  EXPECT_EQ(ReadBytes(target), first);
  EXPECT_EQ(FolderEntries(folder.wpath()),
            (std::vector<std::wstring>{L"VL_temp.bmp", L"VL_temp.bmp.4242.tmp"}));

  // The second run then commits over the first; only the target remains afterwards.
  EXPECT_TRUE(second->Write(0, Bytes("new").data(), 3) && second->Commit());
  EXPECT_EQ(ReadBytes(target), Bytes("new"));
  EXPECT_EQ(FolderEntries(folder.wpath()), std::vector<std::wstring>{L"VL_temp.bmp"});
}

// Puts the desktop's wallpaper back as it was when the test began.
class Win32PlatformWallpaper : public ::testing::Test {
 protected:
  // SetUp stores the current wallpaper path so that TearDown can put it back; SPIF_UPDATEINIFILE
  // makes the stored setting change too.
  void SetUp() override {
    wchar_t buffer[MAX_PATH + 1] = {};
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, buffer, 0);
    before_ = buffer;
  }
  void TearDown() override {
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, before_.data(), SPIF_UPDATEINIFILE);
  }
  // Reads the wallpaper path that the desktop settings store in the registry, rather than what
  // SystemParametersInfo reports.
  static std::wstring StoredWallpaper() {
    RegKey key;
    RegOpenKeyW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", key.out());
    wchar_t buffer[MAX_PATH + 1] = {};
    // The size is in bytes and leaves out one wide character, so the buffer always ends in a zero
    // even when the value fills it.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    RegQueryValueExW(key.get(), L"Wallpaper", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                     &size);
    return buffer;
  }

 private:
  std::wstring before_;
};

// Three names: a plain one, one with a letter that code page 1252 holds, and one with letters it
// cannot hold; each must be applied and stored as its full wide path.
TEST_F(Win32PlatformWallpaper, AppliesAndStoresTheBitmapsPath) {
  TempFolder folder;
  const std::vector<uint8_t> bmp =
      testing::MakeBmp24(4, 3, [](int x, int) { return x ? 0xFF0000u : 0u; });
  for (const std::wstring& name :
       {std::wstring(L"VL_temp.bmp"), std::wstring(L"S\u00E3o VL_temp.bmp"),
        std::wstring(L"\u0141\u00D3D\u0179-\u5716.bmp")}) {
    ASSERT_TRUE(WriteBytes(folder.wfile(name), bmp));
    Win32Platform platform;
    EXPECT_TRUE(platform.SetDesktopWallpaper(folder.file(name)));
    EXPECT_EQ(StoredWallpaper(), folder.wfile(name));
  }
}

}  // namespace
}  // namespace vistrel
