// The seam between the portable program and Windows. The Win32 class calls
// the real functions; tests use a fake that records every call in order.
// All texts are UTF-8 here; the Win32 side converts them to the ANSI code
// page where the files and the registry keep their ANSI form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

struct Image;

// A picture handed over in bands of rows, so that it need never be held
// whole. Rows are asked for in rising order; rows never asked for need not
// be decoded at all.
class PictureReader {
 public:
  virtual ~PictureReader() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Rows first .. first + count - 1 into dest, Width() pixels a row, laid
  // out as in Image. False when the picture turns out damaged.
  virtual bool ReadRows(int first, int count, uint32_t* dest) = 0;
};

// A reader that takes only rows within the picture and answers a lack of
// memory for them as a damaged picture, never with an exception.
class GuardedReader : public PictureReader {
 public:
  bool ReadRows(int first, int count, uint32_t* dest) final;

 protected:
  // Rows that lie within the picture.
  virtual bool Rows(int first, int count, uint32_t* dest) = 0;
};

// A reader over a picture already in memory; null for an empty or
// inconsistent image.
std::unique_ptr<PictureReader> ReaderOver(Image image);
// The same over an image that the caller keeps, without a copy; the image
// must outlive the reader.
std::unique_ptr<PictureReader> BorrowingReader(const Image& image);

// A file written in pieces, each at its place, that takes the place of its
// target only when it is complete.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual bool Write(uint64_t offset, const uint8_t* data, size_t size) = 0;
  // Puts the file in place of the target; false leaves the old file.
  virtual bool Commit() = 0;
};

enum class RegRoot : uint32_t {
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
};

enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

constexpr int kCsidlPersonal = 5;

class Platform {
 public:
  virtual ~Platform() = default;

  // Settings file (profile functions).
  virtual std::string GetIniString(const std::string& section, const std::string& key,
                                   const std::string& def, const std::string& file) = 0;
  virtual void WriteIniString(const std::string& section, const std::string& key,
                              const std::string& value, const std::string& file) = 0;

  // Registry text values. A failed read gives def; the write says whether it took.
  virtual std::string GetRegString(RegRoot root, const std::string& keyPath,
                                   const std::string& valueName, const std::string& def) = 0;
  virtual bool SetRegString(RegRoot root, const std::string& keyPath,
                            const std::string& valueName, const std::string& text) = 0;
  // Removes the value; a value already gone or a key that may not be changed is no error.
  virtual void DeleteRegValue(RegRoot root, const std::string& keyPath,
                              const std::string& valueName) = 0;

  // Shell and user.
  virtual std::string GetSpecialFolder(int csidl) = 0;  // empty on failure
  virtual std::string GetLoggedUser() = 0;              // empty on failure
  virtual bool FolderExists(const std::string& path) = 0;
  // Names (no folder) of the folder's files matching *.bmp;*.jpg;*.jpeg;*.gif,
  // in a fixed order; nothing when the folder could not be listed (missing,
  // access denied), which is not the same as a folder without pictures.
  virtual std::optional<std::vector<std::string>> ListPictures(const std::string& folder) = 0;
  virtual std::string ExecutablePath() = 0;

  // Clock and locale.
  virtual std::string TodayText() = 0;       // the short date form
  virtual int TodayWeekday() = 0;            // 1 Sunday .. 7 Saturday
  virtual float SecondsSinceMidnight() = 0;  // for seeding
  virtual std::string BoolText(bool value) = 0;  // the system's word for true/false

  // Screen size in pixels.
  virtual int ScreenWidthPixels() = 0;
  virtual int ScreenHeightPixels() = 0;

  // Message box titled "Vistrel", no icon, first button the default.
  virtual MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons) = 0;

  // Pictures. A picture file in bands; null when it does not decode or is
  // too large.
  virtual std::unique_ptr<PictureReader> OpenPicture(const std::string& path) = 0;
  virtual bool LoadTexture(int number, Image& out) = 0;  // built-in textures 1..9
  // A file of size bytes, written in pieces beside the target and renamed
  // over it at the commit; null, or a failed commit, leaves the old file.
  virtual std::unique_ptr<FileWriter> BeginReplaceFile(const std::string& path, uint64_t size) = 0;
  virtual bool SetDesktopWallpaper(const std::string& path) = 0;
};

}  // namespace vistrel
