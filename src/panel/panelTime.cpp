#include "panel/panelTime.h"

#include <SDL.h>

#include <ctime>

namespace {
uint32_t mediaTicks() { return SDL_GetTicks(); }

TimeOfDay localTimeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
}
}  // namespace

uint32_t (*panelTicks)() = mediaTicks;
TimeOfDay (*panelLocalTime)() = localTimeOfDay;

void resetPanelTime() {
    panelTicks = mediaTicks;
    panelLocalTime = localTimeOfDay;
}
