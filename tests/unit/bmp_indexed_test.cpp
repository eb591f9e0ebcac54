#include "platform/bmp_indexed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "tests/fixtures/bmp_makers.h"

namespace vistrel {
namespace {

using testing::RleStream;
using Bytes = std::vector<uint8_t>;

// Sixteen colours, none black: a black pixel is one the file leaves out.
const std::vector<uint32_t> kTable = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                      0xFF00FF, 0x808080, 0xFFFFFF, 0x800000, 0x008000, 0x000080,
                                      0x808000, 0x008080, 0x800080, 0xC0C0C0};

// The program's buffer source, counting the bytes asked for and noting the
// furthest.
class WatchedSource : public BufferSource {
 public:
  WatchedSource(const Bytes& bytes, uint64_t* asked, uint64_t* furthest)
      : BufferSource(bytes.data(), bytes.size()), asked_(asked), furthest_(furthest) {}
  size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) override {
    *asked_ += n;
    *furthest_ = std::max(*furthest_, offset + n);
    return BufferSource::ReadUpTo(offset, buffer, n);
  }

 private:
  uint64_t* asked_;
  uint64_t* furthest_;
};

// The reader over bytes that the caller keeps.
std::unique_ptr<PictureReader> Open(const Bytes& bytes, uint64_t* asked = nullptr,
                                    uint64_t* furthest = nullptr) {
  BufferSource header(bytes.data(), bytes.size());
  BmpLayout layout;
  if (ReadBmpLayout(header, layout) != BmpRead::Layout) return nullptr;
  static uint64_t unused[2];
  auto source = std::make_unique<WatchedSource>(bytes, asked ? asked : &unused[0],
                                                furthest ? furthest : &unused[1]);
  return OpenIndexedBmp(std::move(source), bytes.size(), layout);
}

// The whole picture read in bands of bandRows rows, over a buffer of a
// colour that no reader gives: a pixel left unwritten shows.
bool ReadAll(PictureReader& reader, int bandRows, Image& out) {
  Image image(reader.Width(), reader.Height(), 0xABCDEF01u);
  for (int y = 0; y < image.height; y += bandRows) {
    const int rows = std::min(bandRows, image.height - y);
    if (!reader.ReadRows(y, rows, &image.pixels[size_t(y) * size_t(image.width)])) return false;
  }
  out = std::move(image);
  return true;
}

// A picture drawn as text, top row first: '.' black, a hex digit that index
// of kTable.
std::string Drawn(const Image& image) {
  std::string s;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto at = std::find(kTable.begin(), kTable.end(), image.at(x, y));
      s += image.at(x, y) == 0  ? '.'
           : at == kTable.end() ? '?'
                                : "0123456789abcdef"[at - kTable.begin()];
    }
    s += '\n';
  }
  return s;
}

struct RleCase {
  const char* name;
  int width, height;
  RleStream stream;
  std::string want;  // as Drawn
};

void ExpectDecodes(const RleCase& c) {
  const Bytes bytes = testing::MakeBmpRle(c.width, c.height, kTable, c.stream);
  const std::unique_ptr<PictureReader> reader = Open(bytes);
  ASSERT_TRUE(reader) << c.name;
  // Whole, then a row at a time, then in bands of three from a fresh reader.
  for (int band : {c.height, 1, 3}) {
    const std::unique_ptr<PictureReader> fresh = band == 3 ? Open(bytes) : nullptr;
    Image image;
    ASSERT_TRUE(ReadAll(fresh ? *fresh : *reader, band, image)) << c.name;
    EXPECT_EQ(Drawn(image), c.want) << c.name << ", bands of " << band;
  }
}

TEST(BmpIndexedTest, Rle8CodesAndWhatTheySkip) {
  const RleCase cases[] = {
      {"runs and an absolute run of odd length", 6, 2,
       RleStream(8).Run(2, 1).Absolute({3, 4, 5}).Run(1, 15).EndOfLine().Run(6, 0).EndOfBitmap(),
       "000000\n"
       "11345f\n"},
      {"delta within a row and over rows", 6, 4,
       RleStream(8).Run(1, 1).Delta(2, 0).Run(1, 2).Delta(1, 2).Run(1, 3).EndOfBitmap(),
       "......\n"
       ".....3\n"
       "......\n"
       "1..2..\n"},
      {"ends of line early, end of bitmap early", 4, 4,
       RleStream(8).Run(1, 1).EndOfLine().Run(3, 2).EndOfLine().Run(2, 3).EndOfBitmap().Run(4, 4),
       "....\n"
       "33..\n"
       "222.\n"
       "1...\n"},
      {"no end of bitmap: the codes stop with the file", 3, 3,
       RleStream(8).Run(3, 1).EndOfLine().Run(2, 2),
       "...\n"
       "22.\n"
       "111\n"},
      {"cut inside an absolute run: what came is drawn", 3, 2,
       RleStream(8).Run(3, 1).EndOfLine().Raw({0, 5, 2, 2}),
       "22.\n"
       "111\n"},
      // Past the right edge nothing is drawn, and nothing wraps to the next row.
      {"a run past the right edge", 4, 2,
       RleStream(8).Run(6, 1).Run(2, 2).EndOfLine().Run(1, 3).EndOfBitmap(),
       "3...\n"
       "1111\n"},
      {"an absolute run past the right edge", 4, 2,
       RleStream(8).Absolute({1, 2, 3, 4, 5, 6, 7}).Run(1, 8).EndOfLine().Run(2, 9).EndOfBitmap(),
       "99..\n"
       "1234\n"},
      {"a delta past the right edge", 4, 3,
       RleStream(8).Run(1, 1).Delta(10, 0).Run(1, 2).EndOfLine().Run(1, 3).EndOfBitmap(),
       "....\n"
       "3...\n"
       "1...\n"},
      // Past the top row the bitmap ends.
      {"a delta past the top", 3, 2, RleStream(8).Run(1, 1).Delta(0, 5).Run(1, 2).EndOfBitmap(),
       "...\n"
       "1..\n"},
      {"an end of line past the top", 2, 2,
       RleStream(8)
           .Run(1, 1)
           .EndOfLine()
           .Run(1, 2)
           .EndOfLine()
           .Run(1, 3)
           .EndOfLine()
           .Run(2, 4)
           .EndOfBitmap(),
       "2.\n"
       "1.\n"},
  };
  for (const RleCase& c : cases) ExpectDecodes(c);
}

TEST(BmpIndexedTest, Rle4CodesTurnAboutBetweenTheirTwoIndices) {
  const RleCase cases[] = {
      {"runs of two indices, an absolute run of whole bytes", 5, 2,
       RleStream(4).Run(5, 1, 2).EndOfLine().Absolute({3, 4, 5}).Run(2, 6, 7).EndOfBitmap(),
       "34567\n"
       "12121\n"},
      {"an absolute run of five, padded", 6, 2,
       RleStream(4).Absolute({1, 2, 3, 4, 5}).Run(1, 6, 0).EndOfLine().Run(3, 7, 8).EndOfBitmap(),
       "787...\n"
       "123456\n"},
      {"delta, end of line, runs past the right edge, end of bitmap", 4, 4,
       RleStream(4).Run(3, 1, 2).Delta(0, 1).Run(2, 3, 4).EndOfLine().Run(5, 5, 6).EndOfBitmap(),
       "....\n"
       "5656\n"
       "...3\n"
       "121.\n"},
  };
  for (const RleCase& c : cases) ExpectDecodes(c);
}

// Codes past what a stream of the bitmap's size could need are never read:
// a file of no-op deltas ends there.
TEST(BmpIndexedTest, RunLengthCodesAreReadNoFurtherThanTheirSizeNeeds) {
  RleStream stream(8);
  stream.Run(1, 1);
  for (int i = 0; i < 20; ++i) stream.Delta(0, 0);
  stream.Run(2, 5).EndOfBitmap();
  const Bytes bytes = testing::MakeBmpRle(2, 2, kTable, stream);
  const uint64_t bitsAt = 14 + 40 + 4 * kTable.size();
  uint64_t asked = 0, furthest = 0;
  const std::unique_ptr<PictureReader> reader = Open(bytes, &asked, &furthest);
  ASSERT_TRUE(reader);
  Image image;
  ASSERT_TRUE(ReadAll(*reader, 2, image));
  EXPECT_EQ(Drawn(image), "..\n1.\n");
  EXPECT_LE(furthest, bitsAt + 4 * 3 * 2 + 2);  // four bytes a pixel and a row, and the end

  // The same picture's codes, genuine: they fit, and every one is read.
  RleStream genuine(8);
  for (int i = 0; i < 2; ++i) genuine.Delta(1, 0).Run(1, 1).EndOfLine();
  genuine.EndOfBitmap();
  const Bytes genuineBytes = testing::MakeBmpRle(2, 2, kTable, genuine);
  const std::unique_ptr<PictureReader> fits = Open(genuineBytes);
  ASSERT_TRUE(fits);
  ASSERT_TRUE(ReadAll(*fits, 1, image));
  EXPECT_EQ(Drawn(image), ".1\n.1\n");
}

// Read a row at a time, a tall run-length bitmap costs two readings of its
// codes (one on opening to find the rows): never one per band.
TEST(BmpIndexedTest, RowsAskedForOneAtATimeReadTheCodesTwiceInAll) {
  RleStream stream(8);
  for (int r = 0; r < 300; ++r) stream.Run(1 + r % 8, r % 16).EndOfLine();
  stream.EndOfBitmap();
  const Bytes bytes = testing::MakeBmpRle(8, 300, kTable, stream);
  uint64_t asked = 0, furthest = 0;
  const std::unique_ptr<PictureReader> reader = Open(bytes, &asked, &furthest);
  ASSERT_TRUE(reader);
  Image image;
  ASSERT_TRUE(ReadAll(*reader, 1, image));
  EXPECT_LE(asked, 2 * stream.bytes().size());
  EXPECT_EQ(image.at(0, 299), kTable[0]);
  EXPECT_EQ(image.at(1, 299), 0u);
  EXPECT_EQ(image.at(3, 0), kTable[299 % 16]);  // 1 + 299 % 8 pixels
  EXPECT_EQ(image.at(4, 0), 0u);
}

// Uncompressed rows: each index through the table, black past a short one;
// rows that end inside a byte; top-down and bottom-up.
TEST(BmpIndexedTest, UncompressedIndicesPastTheTableAreBlack) {
  struct Case {
    int bits;
    size_t colours;
    bool topDown;
  } cases[] = {{8, 3, false}, {8, 16, true}, {4, 2, false}, {4, 16, true},
               {2, 3, false}, {2, 4, true},  {1, 1, false}, {1, 2, true}};
  constexpr int kWidth = 13, kHeight = 5;
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.bits) + " bits, " + std::to_string(c.colours) +
                             " colours" + (c.topDown ? ", top-down" : "");
    const auto index = [&](int x, int y) { return (x * 7 + y * 3) % (1 << c.bits); };
    const std::vector<uint32_t> table(kTable.begin(), kTable.begin() + std::ptrdiff_t(c.colours));
    const Bytes bytes = testing::MakeBmpIndexed(kWidth, kHeight, c.bits, table, index, c.topDown);
    uint64_t asked = 0, furthest = 0;
    const std::unique_ptr<PictureReader> reader = Open(bytes, &asked, &furthest);
    ASSERT_TRUE(reader) << name;
    for (int band : {kHeight, 2}) {
      Image image;
      ASSERT_TRUE(ReadAll(*reader, band, image)) << name;
      int wrong = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const size_t i = size_t(index(x, y));
          const uint32_t want = i < c.colours ? table[i] : 0u;
          if (image.at(x, y) != want && wrong++ < 3)
            ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << image.at(x, y);
        }
      }
      EXPECT_EQ(wrong, 0) << name << ", bands of " << band;
    }
  }
}

// A file cut inside its rows: the rows it holds read, the others make the
// picture damaged; nothing is asked for past the file's end.
TEST(BmpIndexedTest, UncompressedRowsCutShortAreDamaged) {
  Bytes bytes = testing::MakeBmpIndexed(8, 4, 8, kTable, [](int x, int y) { return (x + y) % 16; });
  bytes.resize(bytes.size() - 1);  // into the top row, the last in the file
  uint64_t asked = 0, furthest = 0;
  const std::unique_ptr<PictureReader> reader = Open(bytes, &asked, &furthest);
  ASSERT_TRUE(reader);
  std::vector<uint32_t> rows(8 * 3);
  ASSERT_TRUE(reader->ReadRows(1, 3, rows.data()));
  EXPECT_EQ(rows[0], kTable[1]);
  EXPECT_FALSE(reader->ReadRows(0, 1, rows.data()));
  EXPECT_LE(furthest, bytes.size());
}

}  // namespace
}  // namespace vistrel
