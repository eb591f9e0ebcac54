// The picture header reader on an IStream, and the stream that a GIF's
// decoder is handed.
#pragma once

#include "platform/picture_header.h"
#include "platform/windows_win32.h"

#include <objidl.h>

namespace vistrel {

// The stream's bytes by offset; each read seeks first.
class StreamSource : public ByteSource {
 public:
  explicit StreamSource(IStream* stream) : stream_(stream) {}
  size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) override;

 private:
  IStream* stream_;
};

// False for no stream, as for bytes of no known format.
bool ReadPictureSize(IStream* stream, PictureSize& size);

// What a decoder is to read of the stream, as a stream of its own at its
// start (the caller releases it): for a GIF its first image alone, in
// memory (see FindGifFirstImage), for any other picture the stream itself.
// Null where a GIF's first image cannot be handed over.
IStream* DecoderStream(IStream* stream);

}  // namespace vistrel
