// Bitmaps without a decoder, on a stream: those of colour indices through
// the portable reader, and those of direct colours that WIC refuses (such as
// bit fields of unusual masks) drawn by GDI, as Windows itself draws every
// bitmap.
#pragma once

#include "platform/windows_win32.h"

#include <objidl.h>

#include <memory>

#include "platform/bmp_layout.h"
#include "platform/platform.h"

namespace vistrel {

// A bitmap of colour indices of the stream's layout, read band by band as
// asked for. Null for any other layout. The reader holds the stream.
std::unique_ptr<PictureReader> OpenIndexedBmp(IStream* stream, const BmpLayout& layout);

// An uncompressed bitmap of direct colours or bit fields, of the stream's
// layout, drawn by GDI band by band as asked for; its alpha is ignored, as
// GDI ignores it. Null for anything GDI cannot draw band by band. The reader
// holds the stream.
std::unique_ptr<PictureReader> OpenBmpWithGdi(IStream* stream, const BmpLayout& layout);

}  // namespace vistrel
