/*
 * Draws two timed full-screen picture sequences, one frame per call, each keeping its pictures and
 * start tick in a file-level record. The first call loads the pictures and notes the tick; later
 * calls choose what to draw from the time elapsed since then. The call that ends a sequence frees
 * its record, so a further call would start again from loading.
 */
#include "gfx/covers.h"

#include "base/clock.h"
#include "base/debug.h"
#include "gfx/pixload.h"
#include "input/Keyboard.h"

namespace {

constexpr uint32_t BEGIN_COVER_MS = 4000;
constexpr uint32_t FADE_IN_END_MS = 1500;
constexpr uint32_t STILL_END_MS = 5000;
constexpr uint32_t CROSS_FADE_END_MS = 6500;
constexpr uint32_t END_COVER_MS = 10000;
constexpr double FADE_MS = 1500.0;

struct BeginCover {
    int loaded = 0;
    Pix cover;
    uint32_t start = 0;
};

struct EndCover {
    int loaded = 0;
    Pix cover;
    Pix last;
    uint32_t start = 0;
};

BeginCover gBegin;
EndCover gEnd;

Status loadCover(const char* name, Pix& pix) {
    KW_TRY(loadPix(name, &pix));
    if (pix.width != 640 || pix.height != 480) return KW_ERROR("Wrong cover sizes !");
    return {};
}

// Alpha in double precision, handed over in single precision.
float fadeAlpha(uint32_t elapsed) { return float(double(elapsed) * (1.0 / FADE_MS)); }

}  // namespace

Expected<bool> drawBeginCover(Pix& destination, const std::function<Status()>& startMusic) {
    if (!gBegin.loaded) {
        // Set before loading, so that freeBeginCover also releases a picture that loadCover
        // rejected for its size.
        gBegin.loaded = 1;
        KW_TRY(loadCover("DATA/panels/begcover.png", gBegin.cover));
        gBegin.start = kwTicks();
        blit(gBegin.cover, 0, 0, destination, BLIT_OPAQUE, 1.0f);
        if (startMusic) KW_TRY(startMusic());
        return false;
    }
    if (kwTicks() - gBegin.start < BEGIN_COVER_MS) {
        blit(gBegin.cover, 0, 0, destination, BLIT_OPAQUE, 1.0f);
        return false;
    }
    freeBeginCover();
    return true;
}

void freeBeginCover() {
    if (!gBegin.loaded) return;
    gBegin.loaded = 0;
    KW_LOG("Destroying BegCover");
    freePix(gBegin.cover);
}

Expected<bool> drawEndCover(Pix& destination) {
    if (!gEnd.loaded) {
        gEnd.loaded = 1;
        KW_TRY(loadCover("DATA/panels/endcover.jpg", gEnd.cover));
        KW_TRY(loadCover("DATA/panels/last_cover.png", gEnd.last));
        gEnd.start = kwTicks();
    }
    uint32_t t = kwTicks() - gEnd.start;
    if (t <= FADE_IN_END_MS) {
        blit(gEnd.cover, 0, 0, destination, BLIT_BLEND, fadeAlpha(t));
    } else if (t <= STILL_END_MS) {
        blit(gEnd.cover, 0, 0, destination, BLIT_OPAQUE, 1.0f);
    } else if (t <= CROSS_FADE_END_MS) {
        // The first picture goes down opaque again on each frame, so the blend does not build up
        // on the previous one. At t = 5750 the last picture gets alpha 750 / 1500 = 0.5.
        blit(gEnd.cover, 0, 0, destination, BLIT_OPAQUE, 1.0f);
        blit(gEnd.last, 0, 0, destination, BLIT_BLEND, fadeAlpha(t - STILL_END_MS));
    } else {
        blit(gEnd.last, 0, 0, destination, BLIT_OPAQUE, 1.0f);
    }
    // Tested after drawing, so the frame that ends the cover still shows the last picture, unlike
    // the opening cover's.
    if (t <= END_COVER_MS) return false;
    freeEndCover();
    if (theKeyboard) theKeyboard->raiseEscape();
    return true;
}

void freeEndCover() {
    if (!gEnd.loaded) return;
    gEnd.loaded = 0;
    KW_LOG("Destroying EndCover");
    freePix(gEnd.cover);
    freePix(gEnd.last);
}

void resetCovers() {
    freeBeginCover();
    freeEndCover();
    gBegin = BeginCover{};
    gEnd = EndCover{};
}
