// The one source of input events. The event loop, the setup form and the software cursor take
// their events here; a test installs a scripted source and drives the program headless.
#pragma once
#include <SDL/SDL.h>

struct EventSource {
    // Takes the next pending event into *event; 0 when there is none.
    int (*poll)(SDL_Event* event);
    // Pumps the queue and takes out at most one pending mouse-motion event; 0 when there is none.
    int (*takeMotion)(SDL_Event* event);
    // Waits at most ms milliseconds for an event to arrive (it stays queued). A source of its own
    // without a wait never waits: scripted runs never sleep.
    void (*wait)(int ms);
};

int kwPollEvent(SDL_Event* event);
int kwTakeMotionEvent(SDL_Event* event);
void kwWaitForEvent(int ms);

// Installs a source; a null poll or takeMotion falls back to the media layer's queue.
void setEventSource(const EventSource& source);
// Back to the media layer's queue.
void resetEventSource();
