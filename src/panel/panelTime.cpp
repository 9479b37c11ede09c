/*
 * Supplies the panel clock's time through a replaceable function pointer, initially a localtime_r
 * reader that resetPanelTime restores.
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

void resetPanelTime() { panelLocalTime = localTimeOfDay; }
