// The panel's two clocks: the media layer's millisecond ticks (animations) and the local time of
// day (the clock). Tests and the editors' tool put their own in place.
#pragma once
#include <cstdint>

struct TimeOfDay {
    int hour, minute, second;
};

extern uint32_t (*panelTicks)();
extern TimeOfDay (*panelLocalTime)();

// Puts both back to the real clocks.
void resetPanelTime();
