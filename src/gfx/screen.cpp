#include "gfx/screen.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "base/newCount.h"

VideoState theVideo;

namespace {
void (*gPresentHook)() = nullptr;

// A copy of the picture shown last, row by row without the pitch's padding. Held outside the
// counting allocator: it is the present step's own cache, kept from one run of frames to the next.
struct ShownPicture {
    std::unique_ptr<uint8_t, decltype(&std::free)> bytes{nullptr, &std::free};
    size_t size = 0;
    const SDL_Surface* surface = nullptr;
};
ShownPicture gShown;

struct FramePacer {
    std::function<uint32_t()> now;
    std::function<void(uint32_t)> sleep;
    bool started = false;
    uint32_t lastShown = 0;  // when the previous picture was due (or shown, when it was late)
    int count = 0;           // pictures since the pace started: every third comes after 16 ms
};
FramePacer gPacer;

void paceFrame() {
    if (!gPacer.now || !gPacer.sleep) return;
    const uint32_t now = gPacer.now();
    const uint32_t gap = gPacer.count % 3 == 2 ? 16 : 17;
    const int32_t early = int32_t(gPacer.lastShown + gap - now);
    if (!gPacer.started || early < 0) {
        gPacer.started = true;
        gPacer.lastShown = now;
        gPacer.count = 0;
        return;
    }
    if (early > 0) gPacer.sleep(uint32_t(early));
    gPacer.lastShown += gap;
    ++gPacer.count;
}

// True when s holds the picture shown last; otherwise s's picture is kept as the one shown.
bool sameAsShown(SDL_Surface* s) {
    if (!s->pixels) return false;
    const size_t row = size_t(s->w) * s->format->BytesPerPixel;
    const size_t size = row * size_t(s->h);
    bool same = gShown.surface == s && gShown.size == size;
    if (gShown.size != size || !gShown.bytes) {
        gShown.bytes.reset(static_cast<uint8_t*>(std::malloc(size)));
        gShown.size = gShown.bytes ? size : 0;
        same = false;
    }
    gShown.surface = nullptr;
    if (!gShown.bytes) return false;
    const auto* from = static_cast<const uint8_t*>(s->pixels);
    uint8_t* copy = gShown.bytes.get();
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* src = from + size_t(y) * s->pitch;
        uint8_t* dst = copy + size_t(y) * row;
        if (same && std::memcmp(src, dst, row) == 0) continue;
        same = false;
        std::memcpy(dst, src, row);
    }
    gShown.surface = s;
    return same;
}
}  // namespace

void setPresentHook(void (*hook)()) { gPresentHook = hook; }

void forgetShownPicture() { gShown.surface = nullptr; }

void setFramePacing(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep) {
    gPacer = FramePacer{};
    gPacer.now = std::move(now);
    gPacer.sleep = std::move(sleep);
}

void flipScreen() {
    paceFrame();
    if (theVideo.screenSurface && sameAsShown(theVideo.screenSurface)) {
        if (gPresentHook) gPresentHook();
        return;
    }
    // Showing a picture may load and run the window system's drivers; their blocks are not ours.
    UncountedNews mediaLayer;
    SDL_Surface* shown = theVideo.displaySurface;
    if (shown && shown != theVideo.screenSurface) {
        SDL_BlitSurface(theVideo.screenSurface, nullptr, shown, nullptr);
        SDL_Flip(shown);
    } else if (theVideo.screenSurface) {
        SDL_Flip(theVideo.screenSurface);
    }
    if (gPresentHook) gPresentHook();
}
