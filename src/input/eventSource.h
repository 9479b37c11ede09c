// The one source of input events. The event loop, the setup form and the software cursor take
// their events here; a test installs a scripted source and drives the program headless.
#pragma once
#include <SDL/SDL.h>

struct EventSource {
    // Takes the next pending event into *event; 0 when there is none.
    int (*poll)(SDL_Event* event);
    // Pumps the queue and takes out at most one pending mouse-motion event; 0 when there is none.
    int (*takeMotion)(SDL_Event* event);
};

int kwPollEvent(SDL_Event* event);
int kwTakeMotionEvent(SDL_Event* event);

// Installs a source; a null member falls back to the media layer's queue.
void setEventSource(const EventSource& source);
// Back to the media layer's queue.
void resetEventSource();
