// The pointer state written by the event loop and read by the engine.
#pragma once

constexpr int LEFT_BUTTON = 1;   // the bits of MouseState::buttons
constexpr int RIGHT_BUTTON = 2;

struct MouseState {
    int x = 0;
    int y = 0;
    int buttons = 0;      // LEFT_BUTTON | RIGHT_BUTTON
    int drag = 0;         // 1 while the scrollbar knob is dragged
    int dragReleased = 0; // the left button went up during a drag, or the drag was ended
};

// The one MouseState of the running program (null before start-up made it).
extern MouseState* theMouse;
// Number of the last mouse button pressed since the previous frame (4/5 are the wheel), 0 if none.
extern int lastPressedButton;
// Set while the pointer is hidden after the idle delay; the software cursor is not drawn then.
extern int mouseHidden;

// -1 for a turn of the wheel down since the previous frame, +1 for one up, else 0.
int wheelStep();
void clearWheel();
// Hide / show the pointer; the media layer's cursor is left alone with the software cursor,
// which stays off for the whole run and is drawn only while mouseHidden is 0.
void hideMouse();
void showMouse();
// The media layer's pointer shown or hidden. Hidden means a blank shape, not SDL_ShowCursor(0):
// the media layer turns a hidden pointer in a grabbed window (full screen grabs) into relative
// motion whose positions stand still, and a reader waiting for the pointer to move would never
// show it again, nor hover or click where it is.
void showSystemPointer(bool visible);
// Puts the normal shape back and frees the blank one (before the video mode closes).
void releasePointerShapes();
