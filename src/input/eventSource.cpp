#include "input/eventSource.h"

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

EventSource gSource{sdlPoll, sdlTakeMotion};
}  // namespace

int kwPollEvent(SDL_Event* event) { return gSource.poll(event); }

int kwTakeMotionEvent(SDL_Event* event) { return gSource.takeMotion(event); }

void setEventSource(const EventSource& source) {
    gSource.poll = source.poll ? source.poll : sdlPoll;
    gSource.takeMotion = source.takeMotion ? source.takeMotion : sdlTakeMotion;
}

void resetEventSource() { setEventSource({nullptr, nullptr}); }
