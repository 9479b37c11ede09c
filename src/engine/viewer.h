// The article viewer: one frame of reading (scroll, draw, act on keys, buttons and links), the
// navigation between articles with its history, and the drawing and animations of the screen.
#pragma once
#include "base/Error.h"
#include "engine/viewerScrolling.h"

// One frame of the viewer; draws and presents. The errors of the history (a push onto a full one,
// "Article stack overflow !"), of the links ("Invalid pVal value !"), of the articles it opens,
// of the panel's drawing, the search, the music and the animations; the frame ends at the first.
Status viewerFrame();

// How an article is reached: the kind decides whether a visited link is recorded and whether
// the left button is cleared.
enum OpenKind { OPEN_FIXED, OPEN_LINK, OPEN_SEARCH_RESULT };

// Pushes the article on screen onto the history and opens name with a cross-fade. OPEN_LINK
// records visitedTarget (the link's whole target) as visited.
Status openArticle(const char* name, OpenKind kind, const char* visitedTarget = nullptr);
// Returns to the last article of the history with a cross-fade.
Status goBack();

// The parameter of theEngine.hoverText into theEngine.linkParam: the target without its
// ":ALT:" part, from its fifth character on.
const char* extractLinkParam();

// One frame of the full-screen picture view (viewerPicture.cpp).
void pictureViewFrame();
