// The picture header reader on an IStream.
#pragma once

#include "platform/picture_header.h"
#include "platform/windows_win32.h"

#include <objidl.h>

namespace vistrel {

// The stream's bytes by offset; each read seeks first.
class StreamSource : public ByteSource {
 public:
  explicit StreamSource(IStream* stream) : stream_(stream) {}
  bool ReadAt(uint64_t offset, void* buffer, size_t n) override;

 private:
  IStream* stream_;
};

// False for no stream, as for bytes of no known format.
bool ReadPictureSize(IStream* stream, PictureSize& size);

}  // namespace vistrel
