/*
 * Adapts an IStream to the ByteSource that the portable header readers use, and prepares the
 * stream a decoder is given. StreamSource seeks to each offset before every read, so reads may
 * come in any order. DecoderStream uses it to test for a GIF. For a GIF it copies only the first
 * image into a moveable global block wrapped as a new stream; for anything else it rewinds and
 * returns the original stream.
 */
#include "platform/picture_header_win32.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vistrel {

size_t StreamSource::ReadUpTo(uint64_t offset, void* buffer, size_t n) {
  // An offset past INT64_MAX would turn negative as a LONGLONG seek, and Read counts in ULONG, so
  // either case reads nothing.
  if (offset > uint64_t(INT64_MAX) || n > ULONG_MAX) return 0;
  LARGE_INTEGER to;
  to.QuadPart = LONGLONG(offset);
  if (FAILED(stream_->Seek(to, STREAM_SEEK_SET, nullptr))) return 0;
  ULONG got = 0;
  return SUCCEEDED(stream_->Read(buffer, ULONG(n), &got)) ? std::min<size_t>(got, n) : 0;
}

bool ReadPictureSize(IStream* stream, PictureSize& size) {
  if (!stream) return false;
  StreamSource source(stream);
  return ReadPictureSize(source, size);
}

IStream* DecoderStream(IStream* stream) {
  StreamSource source(stream);
  if (!IsGif(source)) {
    LARGE_INTEGER start{};
    // IsGif moved the position, so the stream is rewound; the AddRef balances the caller's
    // release.
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return nullptr;
    stream->AddRef();
    return stream;
  }
  GifFirstImage image;
  if (!FindGifFirstImage(source, image) || SIZE_T(image.size()) != image.size()) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(image.size()));
  if (!memory) return nullptr;
  void* bytes = GlobalLock(memory);
  const bool copied = bytes && image.CopyTo(source, static_cast<uint8_t*>(bytes));
  if (bytes) GlobalUnlock(memory);
  IStream* gif = nullptr;
  // The stream frees the memory when it goes.
  if (!copied || FAILED(CreateStreamOnHGlobal(memory, TRUE, &gif))) {
    GlobalFree(memory);
    return nullptr;
  }
  ULARGE_INTEGER size;
  // SetSize trims the stream to the image's own length.
  size.QuadPart = image.size();  // the memory may be larger than asked for
  if (FAILED(gif->SetSize(size))) {
    gif->Release();
    return nullptr;
  }
  return gif;
}

}  // namespace vistrel
