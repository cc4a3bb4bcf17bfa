// The service's idea of "now" as the client sees it: the device clock in service milliseconds
// plus the offset the game service measures. The service sets the offset (it refreshes it every
// few seconds); the stamina view reads ServiceTime between service calls.
#pragma once

#include <cstdint>

namespace vantorra::player {

class ServiceClock {
public:
    // Milliseconds of the device's local clock since 0001-01-01 00:00: the engine's 100-ns ticks
    // divided by 10,000, truncated. Every stored time of the service uses this unit.
    static int64_t DeviceTime();
    // Service time minus device time; 0 until the service first measures it.
    static int64_t ServiceTimeOffset();
    static void SetServiceTimeOffset(int64_t milliseconds);
    // DeviceTime() + ServiceTimeOffset().
    static int64_t ServiceTime();
};

}  // namespace vantorra::player
