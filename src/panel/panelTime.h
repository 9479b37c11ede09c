// The panel clock's time of day. Animation times come from the program's one clock (kwTicks in
// base/clock.h); the local time is read here so that tests and the editors' tool can set it.
#pragma once

struct TimeOfDay {
    int hour, minute, second;
};

extern TimeOfDay (*panelLocalTime)();

// Puts the real local time back.
void resetPanelTime();
