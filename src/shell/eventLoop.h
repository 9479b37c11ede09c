// The event loop: drains the input events into theKeyboard and theMouse, then draws one frame;
// the first quit request starts the closing cover, the second ends the loop.
#pragma once
#include <SDL/SDL.h>

// Called after the first quit request has started the closing cover (startEndCover); tests count
// the requests with it.
void setClosingCoverHook(void (*hook)());

class EventLoop {
public:
    // Feeds one event to theKeyboard / theMouse (both must exist).
    void dispatch(const SDL_Event& event);
    // The check after each frame: false when the loop must end.
    bool continueAfterFrame();
    // One pass: reset the wheel, drain the event source, draw one frame. False when the loop ends.
    // When no event came and idle() says the frame ran no command or animation of its own, the
    // pass sleeps until an input event or the earliest change the frame asked for
    // (requestFrameAt), at most MAX_IDLE_WAIT_MS, so an idle reader does not keep a core busy.
    bool pass(void (*frame)(), int (*idle)() = nullptr);

    int quitRequested = 0;

private:
    void quitStep();
    void mouseButton(const SDL_MouseButtonEvent& b, bool down);
    // True for an event that must wait for the next pass: the release of a button pressed in this
    // pass, or the pointer moving on from such a press, so that a frame sees every press where it
    // was made even when a tap or a quick drag ends before the pass does.
    bool waitsForNextPass(const SDL_Event& event) const;
    void notePress(const SDL_Event& event);

    int pressedThisPass_ = 0;  // LEFT_BUTTON | RIGHT_BUTTON pressed since this pass's frame
    bool heldOver_ = false;    // heldOverEvent_ opens the next pass
    SDL_Event heldOverEvent_{};
};

constexpr int MAX_IDLE_WAIT_MS = 1000;

// Runs passes until the loop ends; `frame` draws one frame (the engine's frame).
void runEventLoop(void (*frame)(), int (*idle)() = nullptr);
