// What the setup form and its file chooser share on the screen.
#pragma once
#include <SDL/SDL.h>

#include "shell/formDraw.h"

// Copies the canvas onto the window surface (any pixel format) and shows it.
void showCanvas(SDL_Surface* screen, const FormCanvas& canvas);
// Text baseline that centres one line of the form's font in a box of height h at y.
int centredBaseline(int y, int h);
// The character a key event types, 0 for none.
char typedChar(const SDL_KeyboardEvent& key);
// Waits for the next event from the event source; false when none came within `ms`.
bool waitFormEvent(SDL_Event* event, int ms);
// A push button; the default one has a black outline.
void drawFormButton(FormCanvas& c, const FormRect& r, const char* label, bool focused, bool isDefault);
// Where a control of the setup form lies in its window, in pixels.
FormRect setupControlPixels(int id);
// The setup window's size in pixels.
int setupWindowWidth();
int setupWindowHeight();
