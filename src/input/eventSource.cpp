#include "input/eventSource.h"

#include <algorithm>

#include "base/newCount.h"

namespace {
// Pumping events may reach into the window system's libraries; their blocks are not ours.
int sdlPoll(SDL_Event* event) {
    UncountedNews mediaLayer;
    return SDL_PollEvent(event);
}

int sdlTakeMotion(SDL_Event* event) {
    UncountedNews mediaLayer;
    SDL_PumpEvents();
    return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) > 0 ? 1 : 0;
}

// The media layer's queue offers no wait with a time limit: it is looked at this often (within a
// frame of the original screen). Each look costs the window system a round trip, so a short step
// would keep an idle reader awake.
constexpr uint32_t WAIT_STEP_MS = 15;

// Sleeps in steps until an event is queued or the time is up.
void sdlWait(int ms) {
    uint32_t start = SDL_GetTicks();
    for (;;) {
        {
            UncountedNews mediaLayer;
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) return;
        }
        uint32_t waited = SDL_GetTicks() - start;
        if (waited >= uint32_t(ms)) return;
        SDL_Delay(std::min(WAIT_STEP_MS, uint32_t(ms) - waited));
    }
}

void noWait(int) {}

EventSource gSource{sdlPoll, sdlTakeMotion, sdlWait};
}  // namespace

int kwPollEvent(SDL_Event* event) { return gSource.poll(event); }

int kwTakeMotionEvent(SDL_Event* event) { return gSource.takeMotion(event); }

void kwWaitForEvent(int ms) { gSource.wait(ms); }

void setEventSource(const EventSource& source) {
    gSource.poll = source.poll ? source.poll : sdlPoll;
    gSource.takeMotion = source.takeMotion ? source.takeMotion : sdlTakeMotion;
    gSource.wait = source.wait ? source.wait : source.poll ? noWait : sdlWait;
}

void resetEventSource() { setEventSource({nullptr, nullptr, nullptr}); }
