/*
 * Hands out one process-wide Device by reference, so changes reach later readers.
 */
#include "platform/device/device.h"

#include "platform/base/immortal.h"

namespace platform {

Device& Device::Current() { return Immortal<Device>(); }

}  // namespace platform
