// The panel clock: hours and minutes of the local time in the fixed font, the colon shown during
// even seconds only.
#include <climits>
#include <cstdio>

#include "base/clock.h"
#include "font/FixedFont.h"
#include "panel/Panel.h"
#include "panel/panelTime.h"

void Panel::setClock(int x, int y) {
    hasClock = 1;
    clockX = x;
    clockY = y;
}

void Panel::drawClock(Pix& screen) {
    if (!fixedFont) return;  // nothing to write with before the engine loaded its font
    // A position so far right or down that the text's own arithmetic would overflow is off the
    // screen anyway.
    if (clockX > INT_MAX - 64 || clockY > INT_MAX - 64) return;
    constexpr uint32_t CLOCK_COLOUR = 0xFF00;
    const TimeOfDay now = panelLocalTime();
    char text[16];
    std::snprintf(text, sizeof text, "%02i", now.hour);
    fixedFont->drawText(text, clockX, clockY + 14, CLOCK_COLOUR, screen, 0);
    std::snprintf(text, sizeof text, "%02i", now.minute);
    fixedFont->drawText(text, clockX + 19, clockY + 14, CLOCK_COLOUR, screen, 0);
    if (now.second % 2 == 0) fixedFont->drawText(":", clockX + 13, clockY + 14, CLOCK_COLOUR, screen, 0);
    requestFrameAt(kwTicks() + uint32_t(msToNextSecond()));
}
