// How the screen shows what the viewer decided: the mouse watch, the composed frame with the
// keyboard link cursor, the scroll commands, and the animations between two views (page
// transitions, the article cross-fade, the full-screen plasma dissolve). An animation hands on
// the error of a back surface that cannot be relocked ("Already locked !", "Pitch fucked ?!").
#pragma once
#include "base/Error.h"
#include "engine/EngineState.h"

// Where a composed frame goes: the screen, or the article area only into one of the panel's two
// work pictures (bufferA, bufferB).
enum class FrameTarget { SCREEN, AREA_A, AREA_B };

// Hides the pointer after the idle delay (the link cursor takes over); movement brings it back.
void watchMouse();
// Draws the frame into `target`, placing the keyboard link cursor by linkMode. The errors of
// laying the article out for the panel's area and of the panel's drawing, at once.
Status composeFrame(LinkMode linkMode, FrameTarget target);
// Carries out theEngine.scrollCommand and leaves the finished frame in the back buffer.
Status runScrollCommand();
// Animates from the scroll pair (oldA, oldB) to the article's present one.
Status scrollTransition(int oldA, int oldB, float oldPosition);
// Animates from bufferA to bufferB after an article change.
Status articleCrossFade(float oldPosition);
// The full-screen dissolve from snapshotBuffer to the frame just drawn.
Status panelDissolve();
// Part of one picture of it: every pixel whose plasma byte lies from fromThreshold to
// toThreshold takes the new screen's (held in snapshotBuffer once the dissolve has swapped them).
void dissolvePicture(unsigned fromThreshold, unsigned toThreshold);
