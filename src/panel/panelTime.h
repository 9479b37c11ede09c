// The panel clock's time of day. Animation times come from the program's one clock (kwTicks in
// base/clock.h); the local time is read here so that tests and the editors' tool can set it.
#pragma once

struct TimeOfDay {
    int hour, minute, second;
};

extern TimeOfDay (*panelLocalTime)();
// Milliseconds until the local time's next whole second, 1 to 1000 (the clock's next change).
int msToNextSecond();

// Puts the real local time back.
void resetPanelTime();
