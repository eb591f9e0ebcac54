// BMPs drawn by GDI, as Windows itself draws every bitmap: the road for
// the ones that WIC refuses, such as bit fields of unusual masks.
#pragma once

#include "platform/windows_win32.h"

#include <objidl.h>

#include <memory>

#include "platform/platform.h"

namespace vistrel {

// An uncompressed BMP of the stream, read band by band as asked for; its
// alpha is ignored, as GDI ignores it. Null for anything GDI cannot draw
// band by band. The stream must outlive the reader.
std::unique_ptr<PictureReader> OpenBmpWithGdi(IStream* stream);

}  // namespace vistrel
