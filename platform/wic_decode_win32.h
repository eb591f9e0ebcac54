// Whole pictures decoded with WIC, for the window's artwork and the
// textures, and the program's raw data resources as streams.
#pragma once

#include "platform/windows_win32.h"

#include <objidl.h>
#include <wincodec.h>

#include <functional>

namespace vistrel {

struct Image;

// An RCDATA resource of the module as a read-only stream (the caller
// releases it); null when the module has no such resource.
IStream* ResourceStream(HMODULE module, int id);

// Decodes the stream's first frame into 32-bit premultiplied pixels, alpha
// in the top byte. sizeOk sees the picture's size before any pixel of ours
// is allocated and can refuse it. False leaves out untouched.
bool DecodeWithWic(IWICImagingFactory* factory, IStream* stream, const std::function<bool(UINT, UINT)>& sizeOk,
                   Image& out);

}  // namespace vistrel
