/*
 * Supplies the panel clock's local time through a replaceable function pointer, and the wait until
 * the next second.
 */
#include "panel/panelTime.h"

#include <ctime>

namespace {
TimeOfDay localTimeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
}
}  // namespace

TimeOfDay (*panelLocalTime)() = localTimeOfDay;

int msToNextSecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // 250 ms into a second gives 750.
    return 1000 - int(now.tv_nsec / 1000000);
}

void resetPanelTime() { panelLocalTime = localTimeOfDay; }
