#include "engine/device/Platform.h"

namespace engine::device {

Platform platform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__IPHONEOS__)
  return Platform::IPhone;
#else
  return Platform::Desktop;
#endif
}

}  // namespace engine::device
