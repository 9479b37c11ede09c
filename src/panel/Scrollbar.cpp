// The interactive scrollbar: a knob on a track that follows the article's position and can be
// dragged; releasing it leaves a scroll request for the engine.
#include <climits>

#include "base/Error.h"
#include "gfx/pixload.h"
#include "panel/Panel.h"

Status Panel::setScrollbar(const char* trackName, const char* knobName, int x, int y) {
    hasScrollbar = 1;
    scrollX = x;
    scrollY = y;
    KW_TRY(loadPix(trackName, &track));
    KW_TRY(loadPix(knobName, &knob));
    // Both pictures are drawn at the same scrollX, so they must be equally wide. A knob shorter
    // than the track leaves it at least one row of travel.
    if (track.width != knob.width) return KW_ERROR("Interactive scrollbar picture dimensions are wrong (x) !");
    if (knob.height >= track.height) return KW_ERROR("Interactive scrollbar picture dimensions are wrong (y) !");
    return {};
}

// The travel is the part of the track the knob does not cover: scrollY 100, track 200, knob 40 and
// fraction 0.5 give 100 + 160 x 0.5 = 180.
int Panel::knobTop() const {
    const long long top = scrollY + (long long)((track.height - knob.height) * knobFraction);
    return top > INT_MAX ? INT_MAX : int(top);
}

namespace {
// Half-open range, added in 64 bits so that from + length cannot overflow an int.
bool within(long long v, long long from, long long length) { return v >= from && v < from + length; }
}  // namespace

int Panel::knobHit() const {
    if (!hasScrollbar || !within(mouseX, 0, mask.width) || !within(mouseY, 0, mask.height)) return 0;
    return within(mouseX, scrollX, knob.width) && within(mouseY, knobTop(), knob.height);
}

int Panel::trackHit() const {
    if (!hasScrollbar || !within(mouseX, 0, mask.width) || !within(mouseY, 0, mask.height)) return 0;
    return within(mouseX, scrollX, track.width) && within(mouseY, scrollY, track.height);
}

void Panel::dragKnob() {
    if (!hasScrollbar) return;
    dragging = 1;
    // With the bar of the knobTop example and the mouse at 200, half is 20 and quarter 10, so f =
    // (200 - 100 - 10) / 180 = 0.5.
    const int half = knob.height / 2, quarter = half / 2;
    double f = (double(mouseY) - scrollY - quarter) / double(track.height - half);
    f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
    knobFraction = float(f);
}

// With `request` 0 the drag ends without asking for a scroll, and the next drawScrollbar puts the
// knob back at the article's position.
void Panel::releaseKnob(int request) {
    if (!hasScrollbar) return;
    dragging = 0;
    if (request) {
        scrollRequest = 1;
        requestedFractionValue = knobFraction;
    }
}

void Panel::resetScrollbar() {
    if (!hasScrollbar) return;
    dragging = 0;
    scrollRequest = 0;
}

void Panel::drawScrollbar(Pix& screen, float fraction) {
    // During a drag the mouse sets knobFraction, so the article's position must not overwrite it.
    if (!dragging) knobFraction = fraction;
    blit(track, scrollX, scrollY, screen, BLIT_OPAQUE, 1.0f);
    blit(knob, scrollX, knobTop(), screen, BLIT_OPAQUE, 1.0f);
}
