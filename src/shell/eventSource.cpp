/*
 * Routes event polling and motion taking through a replaceable pair of function pointers, which
 * start out on SDL. A null poll or takeMotion in a new source selects SDL's own, so a reset just
 * installs two nulls.
 */
#include "shell/eventSource.h"

namespace {
// SDL_PeepEvents does not gather input itself; without the pump, fresh motion would not be in the
// queue yet.
int sdlTakeMotion(SDL_Event* event) {
    SDL_PumpEvents();
    return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) > 0 ? 1 : 0;
}

EventSource gSource{SDL_PollEvent, sdlTakeMotion};
}  // namespace

int kwPollEvent(SDL_Event* event) { return gSource.poll(event); }

int kwTakeMotionEvent(SDL_Event* event) { return gSource.takeMotion(event); }

void setEventSource(const EventSource& source) {
    gSource.poll = source.poll ? source.poll : SDL_PollEvent;
    gSource.takeMotion = source.takeMotion ? source.takeMotion : sdlTakeMotion;
}

void resetEventSource() { setEventSource({nullptr, nullptr}); }
