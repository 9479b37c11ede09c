#include "shell/eventLoop.h"

#include <algorithm>
#include <optional>

#include "base/clock.h"
#include "engine/EngineState.h"
#include "engine/engine.h"
#include "gfx/screen.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "input/eventSource.h"
#include "shell/shellOpen.h"

namespace {
void (*gClosingCover)() = nullptr;

// How long an idle pass may sleep: until the next change the frame asked for, at most a second
// (so that what nobody asks for, such as the next tune of a play list, still comes soon).
int idleWaitMs(std::optional<uint32_t> nextChange) {
    if (!nextChange) return MAX_IDLE_WAIT_MS;
    return std::clamp(int(int32_t(*nextChange - kwTicks())), 0, MAX_IDLE_WAIT_MS);
}
}  // namespace

void setClosingCoverHook(void (*hook)()) { gClosingCover = hook; }

// The first request hands the screen to the closing cover. A request while the cover runs is
// kept in quitRequested, so that the loop ends after this pass's frame even though the key
// handler has already taken the escape action.
void EventLoop::quitStep() {
    if (!closingCoverAsked(theEngine.reader)) {
        startEndCover();
        quitRequested = 0;
        if (gClosingCover) gClosingCover();
        return;
    }
    quitRequested = 1;
}

void EventLoop::mouseButton(const SDL_MouseButtonEvent& b, bool down) {
    if (down) {
        if (b.button == SDL_BUTTON_LEFT && theMouse->drag == 0) theMouse->buttons |= LEFT_BUTTON;
        if (b.button == SDL_BUTTON_RIGHT && theMouse->drag == 0) theMouse->buttons |= RIGHT_BUTTON;
        lastPressedButton = b.button;
        return;
    }
    if (b.button == SDL_BUTTON_LEFT) {
        theMouse->buttons &= ~LEFT_BUTTON;
        if (theMouse->drag != 0) theMouse->dragReleased = 1;
    }
    if (b.button == SDL_BUTTON_RIGHT) theMouse->buttons &= ~RIGHT_BUTTON;
}

void EventLoop::dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (theKeyboard->takeEscape() != 0) quitRequested = 1;
            theKeyboard->handleKeyEvent(event);
            if (theKeyboard->takeEscape() != 0 || quitRequested == 1) quitStep();
            break;
        case SDL_MOUSEMOTION:
            theMouse->x = event.motion.x;
            theMouse->y = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouseButton(event.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button, false);
            break;
        case SDL_QUIT:
            quitRequested = 1;
            break;
        case SDL_VIDEOEXPOSE:
            forgetShownPicture();  // the window system lost the picture: the next one is shown
            break;
        default:
            break;
    }
}

bool EventLoop::continueAfterFrame() {
    if (theKeyboard->takeEscape() != 0 || quitRequested == 1) {
        if (closingCoverAsked(theEngine.reader)) return false;
        quitStep();
    }
    return true;
}

namespace {
int buttonBit(const SDL_Event& event) {
    if (event.button.button == SDL_BUTTON_LEFT) return LEFT_BUTTON;
    if (event.button.button == SDL_BUTTON_RIGHT) return RIGHT_BUTTON;
    return 0;
}
}  // namespace

bool EventLoop::waitsForNextPass(const SDL_Event& event) const {
    if (pressedThisPass_ == 0) return false;
    if (event.type == SDL_MOUSEMOTION) return true;
    return event.type == SDL_MOUSEBUTTONUP && (buttonBit(event) & pressedThisPass_);
}

void EventLoop::notePress(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN) pressedThisPass_ |= buttonBit(event);
}

bool EventLoop::pass(void (*frame)(), int (*idle)()) {
    lastPressedButton = 0;
    pressedThisPass_ = 0;
    SDL_Event event;
    int events = 0;
    if (heldOver_) {
        heldOver_ = false;
        dispatch(heldOverEvent_);
        ++events;
    }
    while (kwPollEvent(&event)) {
        if (waitsForNextPass(event)) {
            heldOver_ = true;
            heldOverEvent_ = event;
            break;
        }
        dispatch(event);
        notePress(event);
        ++events;
    }
    frame();
    reapDocumentOpeners();
    bool goOn = continueAfterFrame();
    // After a frame that changed nothing on its own, nothing need be drawn before its next change
    // in time or the next input event.
    std::optional<uint32_t> nextChange = takeFrameRequest();
    if (goOn && events == 0 && idle && idle()) kwWaitForEvent(idleWaitMs(nextChange));
    return goOn;
}

void runEventLoop(void (*frame)(), int (*idle)()) {
    EventLoop loop;
    while (loop.pass(frame, idle)) {
    }
}
