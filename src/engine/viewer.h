// The article viewer: one frame of reading (scroll, draw, act on keys, buttons and links), the
// navigation between articles with its history, and the drawing and animations of the screen.
#pragma once

// One frame of the viewer; draws and presents.
void viewerFrame();

// How an article is reached: the kind decides whether a visited link is recorded and whether
// the left button is cleared.
enum OpenKind { OPEN_FIXED, OPEN_LINK, OPEN_SEARCH_RESULT };

// Pushes the article on screen onto the history and opens name with a cross-fade. OPEN_LINK
// records visitedTarget (the link's whole target) as visited.
void openArticle(const char* name, OpenKind kind, const char* visitedTarget = nullptr);
// Returns to the last article of the history with a cross-fade.
void goBack();

// The parameter of theEngine.hoverText into theEngine.linkParam: the target without its
// ":ALT:" part, from its fifth character on.
const char* extractLinkParam();

// --- Drawing and animations ---

// Hides the pointer after the idle delay (the link cursor takes over); movement brings it back.
void watchMouse();
// Draws the frame: capture 0 onto the screen, 1 the article area only into bufferA (second 0)
// or bufferB (second 1).
void composeFrame(int linkMode, int capture, int second);
// Carries out theEngine.scrollCommand and leaves the finished frame in the back buffer.
void runScrollCommand();
// Animates from the scroll pair (oldA, oldB) to the article's present one.
void scrollTransition(int oldA, int oldB, float oldPosition);
// Animates from bufferA to bufferB after an article change.
void articleCrossFade(float oldPosition);
// The full-screen dissolve from snapshotBuffer to the frame just drawn.
void panelDissolve();
// Part of one picture of it: every pixel whose plasma byte lies from fromThreshold to
// toThreshold takes the new screen's (held in snapshotBuffer once the dissolve has swapped them).
void dissolvePicture(unsigned fromThreshold, unsigned toThreshold);
// One frame of the full-screen picture view.
void pictureViewFrame();
