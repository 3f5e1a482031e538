/*
 * Maps each device kind to a fixed string literal, which the caller must not free.
 */
#include "platform/device_kind.h"

namespace platform {

const char* deviceKindName(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Optical:
        return "optical";
    case DeviceKind::Rotational:
        return "rotational";
    case DeviceKind::SolidState:
        return "solid-state";
    case DeviceKind::Network:
        return "network";
    case DeviceKind::Memory:
        return "memory";
    // Leaves the switch for the same fallback that a value outside the enumerators reaches.
    case DeviceKind::Unknown:
        break;
    }
    return "unknown";
}

} // namespace platform
