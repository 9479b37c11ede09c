#include "shell/inputScript.h"

#include <SDL/SDL.h>

#include <cstdint>
#include <vector>
#include <fstream>
#include <sstream>

#include "base/clock.h"
#include "input/eventSource.h"

namespace {

// One step of the script: an event, or the end of a batch (type SDL_NOEVENT).
struct Step {
    SDL_Event event;
    uint32_t clockStep;
};

// A vector, not a deque: an empty one holds no memory, so a finished run reports no leak.
std::vector<Step> gSteps;
size_t gNext = 0;
uint32_t gNow = 0;
uint32_t gClockStep = 0;

int scriptedPoll(SDL_Event* event) {
    if (gNext >= gSteps.size()) {
        *event = SDL_Event{};
        event->type = SDL_QUIT;
        return 1;
    }
    Step step = gSteps[gNext++];
    if (step.event.type == SDL_NOEVENT) {
        gClockStep = step.clockStep ? step.clockStep : gClockStep;
        gNow += gClockStep;
        return 0;
    }
    *event = step.event;
    return 1;
}

int noMotion(SDL_Event*) { return 0; }
uint32_t scriptedClock() { return gNow; }

int keyByName(const std::string& name) {
    for (int k = 1; k < SDLK_LAST; ++k) {
        const char* n = SDL_GetKeyName(SDLKey(k));
        if (n && name == n) return k;
    }
    return 0;
}

bool parseLine(const std::string& line, std::vector<Step>& out) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') return true;
    Step step{};
    SDL_Event& e = step.event;
    if (word == "key") {
        std::string dir, name;
        if (!(in >> dir) || !std::getline(in >> std::ws, name) || (dir != "down" && dir != "up")) return false;
        if (name.rfind("shift+", 0) == 0) {
            e.key.keysym.mod = KMOD_LSHIFT;
            name = name.substr(6);
        }
        int sym = keyByName(name);
        if (sym == 0) return false;
        e.type = dir == "down" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = dir == "down" ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLKey(sym);
    } else if (word == "motion") {
        int x, y;
        if (!(in >> x >> y)) return false;
        e.type = SDL_MOUSEMOTION;
        e.motion.x = Uint16(x);
        e.motion.y = Uint16(y);
    } else if (word == "press" || word == "release") {
        int b, x, y;
        if (!(in >> b >> x >> y)) return false;
        e.type = word == "press" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = Uint8(b);
        e.button.x = Uint16(x);
        e.button.y = Uint16(y);
    } else if (word == "quit") {
        e.type = SDL_QUIT;
    } else if (word == "frame") {
        e.type = SDL_NOEVENT;
    } else if (word == "clock") {
        int ms;
        if (!(in >> ms) || ms < 0) return false;
        e.type = SDL_NOEVENT;
        step.clockStep = uint32_t(ms);
    } else {
        return false;
    }
    out.push_back(step);
    return true;
}

}  // namespace

bool setInputScript(const std::string& text, std::string* error) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!parseLine(line, steps)) {
            if (error) *error = line;
            return false;
        }
    }
    gSteps = std::move(steps);
    gNext = 0;
    gNow = 0;
    gClockStep = 0;
    setEventSource({scriptedPoll, noMotion});
    setClock(scriptedClock);
    return true;
}

bool loadInputScript(const char* path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return setInputScript(text.str(), error);
}

void clearInputScript() {
    std::vector<Step>().swap(gSteps);
    gNext = 0;
    resetEventSource();
    setClock(nullptr);
}
