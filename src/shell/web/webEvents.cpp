// The browser's media layer, input part: the SDL 1.2 event queue, key state, key names, ticks and
// delays. The page's key and pointer events arrive through webPushKey / webPushMouse already as
// SDL 1.2 key symbols and 640 x 480 positions; the key repeat is made here, as the desktop's
// media layer makes it.
#include <SDL/SDL.h>
#include <emscripten.h>

#include <cstring>
#include <deque>

#include "base/newCount.h"
#include "shell/web/webPage.h"

namespace {

struct KeyName {
    int sym;
    const char* name;
};
constexpr KeyName KEY_NAMES[] = {
#include "shell/web/keyNames.inc"
};

constexpr size_t MAX_QUEUED = 256;  // as the desktop's queue, events past it are dropped
std::deque<SDL_Event> gQueue;
Uint8 gKeyState[SDLK_LAST];
int gModState = 0;
const double gStartMs = emscripten_get_now();

int gRepeatDelayMs = 0;
int gRepeatIntervalMs = 0;
SDL_Event gRepeatKey{};
double gRepeatNextMs = 0;
bool gRepeating = false;

// The queue's blocks are the media layer's, as the desktop's event queue is.
void push(const SDL_Event& e) {
    UncountedNews mediaLayer;
    if (gQueue.size() < MAX_QUEUED) gQueue.push_back(e);
}

void makeRepeats() {
    if (!gRepeating || gRepeatDelayMs <= 0 || gRepeatIntervalMs <= 0) return;
    double now = emscripten_get_now();
    while (now >= gRepeatNextMs) {
        push(gRepeatKey);
        gRepeatNextMs += gRepeatIntervalMs;
    }
}

bool matches(const SDL_Event& e, Uint32 mask) { return (mask & SDL_EVENTMASK(e.type)) != 0; }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void webPushKey(int down, int sym, int unicode, int mod) {
    if (sym <= 0 || sym >= SDLK_LAST) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLKey(sym);
    e.key.keysym.mod = SDLMod(mod);
    e.key.keysym.unicode = Uint16(down ? unicode : 0);
    gKeyState[sym] = Uint8(down);
    gModState = mod;
    push(e);
    if (down) {
        gRepeatKey = e;
        gRepeating = true;
        gRepeatNextMs = emscripten_get_now() + gRepeatDelayMs;
    } else if (gRepeating && gRepeatKey.key.keysym.sym == sym) {
        gRepeating = false;
    }
}

// kind 0 motion, 1 press, 2 release; button 1 left, 2 middle, 3 right, 4 and 5 the wheel.
EMSCRIPTEN_KEEPALIVE void webPushMouse(int kind, int button, int x, int y, int buttons) {
    static int lastX = 0, lastY = 0;
    SDL_Event e{};
    if (kind == 0) {
        e.type = SDL_MOUSEMOTION;
        e.motion.state = Uint8(buttons);
        e.motion.x = Uint16(x);
        e.motion.y = Uint16(y);
        e.motion.xrel = Sint16(x - lastX);
        e.motion.yrel = Sint16(y - lastY);
    } else {
        e.type = kind == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = Uint8(button);
        e.button.state = kind == 1 ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = Uint16(x);
        e.button.y = Uint16(y);
    }
    lastX = x;
    lastY = y;
    push(e);
}

EMSCRIPTEN_KEEPALIVE void webPushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
}

int SDL_InitSubSystem(Uint32 flags) {
    if (flags & SDL_INIT_VIDEO) pageListenForInput();
    return 0;
}

int SDL_Init(Uint32 flags) { return SDL_InitSubSystem(flags); }
void SDL_QuitSubSystem(Uint32 flags) {
    if (flags & SDL_INIT_AUDIO) SDL_CloseAudio();
}
void SDL_Quit(void) { gQueue.clear(); }

void SDL_PumpEvents(void) { makeRepeats(); }

int SDL_PeepEvents(SDL_Event* events, int count, SDL_eventaction action, Uint32 mask) {
    int done = 0;
    if (action == SDL_ADDEVENT) {
        for (; done < count; ++done) push(events[done]);
        return done;
    }
    for (auto it = gQueue.begin(); it != gQueue.end() && done < count;) {
        if (!matches(*it, mask)) {
            ++it;
            continue;
        }
        if (events) events[done] = *it;
        ++done;
        it = action == SDL_GETEVENT ? gQueue.erase(it) : it + 1;
    }
    return done;
}

int SDL_PushEvent(SDL_Event* event) {
    if (!event || gQueue.size() >= MAX_QUEUED) return -1;
    push(*event);
    return 0;
}

int SDL_PollEvent(SDL_Event* event) {
    SDL_PumpEvents();
    if (gQueue.empty()) return 0;
    if (event) {
        *event = gQueue.front();
        gQueue.pop_front();
    }
    return 1;
}

Uint8* SDL_GetKeyState(int* numkeys) {
    if (numkeys) *numkeys = SDLK_LAST;
    return gKeyState;
}

SDLMod SDL_GetModState(void) { return SDLMod(gModState); }

char* SDL_GetKeyName(SDLKey key) {
    for (const KeyName& k : KEY_NAMES)
        if (k.sym == key) return const_cast<char*>(k.name);
    return const_cast<char*>("unknown key");
}

int SDL_EnableKeyRepeat(int delay, int interval) {
    if (delay < 0 || interval < 0) return -1;
    gRepeatDelayMs = delay;
    gRepeatIntervalMs = interval;
    return 0;
}

int SDL_EnableUNICODE(int enable) {
    static int enabled = 0;
    int old = enabled;
    if (enable >= 0) enabled = enable;
    return old;
}

Uint32 SDL_GetTicks(void) { return Uint32(emscripten_get_now() - gStartMs); }

// The only place the program waits: the page goes on meanwhile (its events arrive, audio plays).
void SDL_Delay(Uint32 ms) { emscripten_sleep(ms); }

}  // extern "C"
