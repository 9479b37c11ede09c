#include "shell/inputScript.h"

#include <SDL/SDL.h>

#include <cstdint>
#include <vector>
#include <fstream>
#include <sstream>

#include "base/clock.h"
#include "gfx/screen.h"
#include "input/eventSource.h"
#include "input/keyState.h"

namespace {

constexpr uint32_t DEFAULT_CLOCK_STEP = 10;

enum class StepKind { EVENT, END_BATCH, CLOCK, WAIT, SHOT };

// One line of the script.
struct Step {
    StepKind kind = StepKind::EVENT;
    SDL_Event event{};
    uint32_t ms = 0;   // CLOCK: the new step; WAIT: how long; SHOT: how much later (with `delayed`)
    bool delayed = false;
    std::string name;  // SHOT
};

// A vector, not a deque: an empty one holds no memory, so a finished run reports no leak.
std::vector<Step> gSteps;
size_t gNext = 0;
uint32_t gNow = 0;
uint32_t gClockStep = DEFAULT_CLOCK_STEP;
bool gWaiting = false;
bool gQuitSent = false;
uint32_t gWaitEnd = 0;
std::function<void(const std::string&)> gShotHook;
// Shots taken by the first picture shown at or after their time (inside an animation, say), in
// the script's order: a later one waits until those before it are taken. Room for every delayed
// shot of the script is kept from the start, so a run allocates nothing for them.
struct PendingShot {
    size_t step;  // the SHOT line in gSteps
    uint32_t time;
};
std::vector<PendingShot> gPendingShots;
size_t gNextPendingShot = 0;

// A wait ends batches (so frames run and move the clock) until its time has come.
bool waitEnds(const Step& step) {
    // The first call fixes the end time and later ones compare against it: a wait of 50 met at
    // time 100 ends at 150, five pictures later with a step of 10. A wait of 0 passes within the
    // same poll.
    if (!gWaiting) {
        gWaiting = true;
        gWaitEnd = gNow + step.ms;
    }
    if (gNow < gWaitEnd) return false;
    gWaiting = false;
    return true;
}

void noteKeyState(const SDL_Event& e);

int scriptedPoll(SDL_Event* event) {
    while (gNext < gSteps.size()) {
        const Step& step = gSteps[gNext];
        switch (step.kind) {
        case StepKind::EVENT:
            ++gNext;
            *event = step.event;
            noteKeyState(step.event);
            return 1;
        case StepKind::END_BATCH:
            ++gNext;
            return 0;
        case StepKind::CLOCK:
            ++gNext;
            gClockStep = step.ms;
            break;
        case StepKind::WAIT:
            if (!waitEnds(step)) return 0;
            ++gNext;
            break;
        case StepKind::SHOT:
            ++gNext;
            if (step.delayed) {
                gPendingShots.push_back({gNext - 1, gNow + step.ms});
            } else if (gShotHook) {
                gShotHook(step.name);
            }
            break;
        }
    }
    // Past the end: one window-close event a batch, so that every pass still draws its frame.
    gQuitSent = !gQuitSent;
    if (!gQuitSent) return 0;
    *event = SDL_Event{};
    event->type = SDL_QUIT;
    return 1;
}

// Scripted keys never reach the media layer's key-state array: they go to the scripted one.
void noteKeyState(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
    int down = e.type == SDL_KEYDOWN;
    setScriptedKey(e.key.keysym.sym, down);
    // A "shift+" line carries no event for the Shift key itself, so its key state goes down and up
    // together with the key.
    if (e.key.keysym.mod & KMOD_LSHIFT) setScriptedKey(SDLK_LSHIFT, down);
}

int noMotion(SDL_Event*) { return 0; }
uint32_t scriptedClock() { return gNow; }
void pictureShown() {
    while (gNextPendingShot < gPendingShots.size() && gNow >= gPendingShots[gNextPendingShot].time) {
        const size_t step = gPendingShots[gNextPendingShot++].step;
        if (gShotHook) gShotHook(gSteps[step].name);
    }
    gNow += gClockStep;
}

int keyByName(const std::string& name) {
    // The media layer names the semicolon key ");"; the key's own character is what a script writes.
    if (name == ";") return SDLK_SEMICOLON;
    for (int k = 1; k < SDLK_LAST; ++k) {
        const char* n = SDL_GetKeyName(SDLKey(k));
        if (n && name == n) return k;
    }
    return 0;
}

// Appends at most one step, and only once the whole line has been accepted. Blank lines and lines
// starting with # succeed without adding one.
bool parseLine(const std::string& line, std::vector<Step>& out) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') return true;
    Step step{};
    SDL_Event& e = step.event;
    if (word == "key") {
        std::string dir, name;
        // The name is the rest of the line, not one word, so key names containing spaces work.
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
        step.kind = StepKind::END_BATCH;
    } else if (word == "clock" || word == "wait") {
        int ms;
        // A negative time is refused, since the conversion to unsigned would turn it into a huge
        // one.
        if (!(in >> ms) || ms < 0) return false;
        step.kind = word == "clock" ? StepKind::CLOCK : StepKind::WAIT;
        step.ms = uint32_t(ms);
    } else if (word == "shot") {
        if (!(in >> step.name) || step.name.find('/') != std::string::npos) return false;
        int ms = 0;
        // Giving a number is what makes the shot delayed, even 0: "shot a 0" waits for the next
        // picture shown, "shot a" calls the hook during the poll.
        if (in >> ms) {
            if (ms < 0) return false;
            step.delayed = true;
            step.ms = uint32_t(ms);
        }
        step.kind = StepKind::SHOT;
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
    size_t delayedShots = 0;
    for (const Step& step : steps) delayedShots += step.kind == StepKind::SHOT && step.delayed;
    gSteps = std::move(steps);
    std::vector<PendingShot>().swap(gPendingShots);
    gPendingShots.reserve(delayedShots);
    gNextPendingShot = 0;
    gNext = 0;
    gNow = 0;
    gClockStep = DEFAULT_CLOCK_STEP;
    gWaiting = false;
    gQuitSent = false;
    setEventSource({scriptedPoll, noMotion, nullptr});
    setClock(scriptedClock);
    setPresentHook(pictureShown);
    useScriptedKeyState(true);
    return true;
}

bool loadInputScript(const char* path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        // Here *error is the path; when the file opens but a line cannot be read, it is that line.
        if (error) *error = path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return setInputScript(text.str(), error);
}

void clearInputScript() {
    std::vector<Step>().swap(gSteps);
    std::vector<PendingShot>().swap(gPendingShots);
    gNextPendingShot = 0;
    gNext = 0;
    resetEventSource();
    setClock(nullptr);
    setPresentHook(nullptr);
    useScriptedKeyState(false);
}

void setShotHook(std::function<void(const std::string& name)> hook) { gShotHook = std::move(hook); }
