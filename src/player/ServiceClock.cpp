// The device clock in service milliseconds and the service time offset.
#include "player/ServiceClock.h"

#include "engine/Device.h"

namespace vantorra::player {

namespace {
int64_t g_serviceTimeOffset = 0;
}

int64_t ServiceClock::DeviceTime() {
    return engine::Device::NowTicks() / engine::kTicksPerMillisecond;
}

int64_t ServiceClock::ServiceTimeOffset() {
    return g_serviceTimeOffset;
}

void ServiceClock::SetServiceTimeOffset(int64_t milliseconds) {
    g_serviceTimeOffset = milliseconds;
}

int64_t ServiceClock::ServiceTime() {
    return DeviceTime() + g_serviceTimeOffset;
}

}  // namespace vantorra::player
