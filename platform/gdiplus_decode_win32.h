// Decoding with GDI+, shared by the pictures of a change run and the
// window's artwork, and the program's raw data resources as streams.
#pragma once

#include "platform/windows_win32.h"

#include <objidl.h>

#include <functional>

namespace vistrel {

struct Image;

// An RCDATA resource of the module as a read-only stream (the caller
// releases it); null when the module has no such resource.
IStream* ResourceStream(HMODULE module, int id);

// Decodes the stream into 32-bit premultiplied pixels, alpha in the top byte.
// sizeOk sees the picture's size before any pixel of ours is allocated and
// can refuse it. GDI+ must be started.
bool DecodeWithGdiplus(IStream* stream, const std::function<bool(UINT, UINT)>& sizeOk, Image& out);

}  // namespace vistrel
