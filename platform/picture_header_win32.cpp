#include "platform/picture_header_win32.h"

#include <climits>
#include <cstdint>

namespace vistrel {

bool StreamSource::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (offset > uint64_t(INT64_MAX) || n > ULONG_MAX) return false;
  LARGE_INTEGER to;
  to.QuadPart = LONGLONG(offset);
  if (FAILED(stream_->Seek(to, STREAM_SEEK_SET, nullptr))) return false;
  ULONG got = 0;
  return SUCCEEDED(stream_->Read(buffer, ULONG(n), &got)) && got == n;
}

bool ReadPictureSize(IStream* stream, PictureSize& size) {
  if (!stream) return false;
  StreamSource source(stream);
  return ReadPictureSize(source, size);
}

}  // namespace vistrel
