// WIC, started once for all the pictures of a run: the factory is made on
// the first picture and kept, so the textures after it cost no second start.
#pragma once

#include "platform/windows_win32.h"

#include <wincodec.h>

#include "platform/handles_win32.h"

namespace vistrel {

class WicSession : NonCopyable {
 public:
  WicSession() {
    // A failed creation leaves the factory null.
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(factory_.out()));
  }
  // Null where WIC is missing.
  IWICImagingFactory* factory() const { return factory_.get(); }

 private:
  ComInit com_;  // this thread may not have COM yet; a second start is harmless
  ComRef<IWICImagingFactory> factory_;
};

}  // namespace vistrel
