// What the two bitmap-writing yardsticks share: the 54-byte header of a
// bottom-up 24-bit BMP and a whole WriteFile.
#pragma once

#include "platform/windows_win32.h"

#include <array>

namespace bench {

inline void Put32(BYTE* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = BYTE(v >> (8 * i));
}

// Bytes of one row, padded to four.
inline DWORD BmpStride(DWORD width) { return (width * 3 + 3) & ~3u; }

inline std::array<BYTE, 54> BmpHeader(DWORD width, DWORD height) {
  const DWORD pixelBytes = BmpStride(width) * height;
  std::array<BYTE, 54> header{'B', 'M'};
  Put32(&header[2], 54 + pixelBytes);
  Put32(&header[10], 54);
  Put32(&header[14], 40);
  Put32(&header[18], width);
  Put32(&header[22], height);
  header[26] = 1;
  header[28] = 24;
  Put32(&header[34], pixelBytes);
  return header;
}

// Rows in a block of about 1 MiB, at least one.
inline DWORD RowsPerBlock(DWORD stride) { return stride >= (1u << 20) ? 1 : (1u << 20) / stride; }

inline bool WriteAll(HANDLE file, const BYTE* data, DWORD size) {
  DWORD put = 0;
  return WriteFile(file, data, size, &put, nullptr) && put == size;
}

}  // namespace bench
