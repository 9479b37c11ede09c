// The engine's panel set: the panels named by DATA/configs/panels.txt, which one is on screen, and
// switching between them (the next panel, or a numbered one from an article link).
#pragma once
#include "base/Error.h"
#include "gfx/gfx.h"

class Article;
class Panel;

constexpr int PANEL_SLOTS = 8;  // at most 7 are ever filled: the eighth panel is an error

struct PanelSet {
    Panel* panelTable[PANEL_SLOTS] = {};
    int panelCount = 0;
    Panel* currentPanel = nullptr;
    int currentPanelIndex = 0;
};

// The engine state a panel switch works on: the frame drawn with the old panel is kept as the
// source of the dissolve that brings the new one in, and the article is laid out for the new area.
struct PanelSwitchState {
    Pix* backBuffer = nullptr;
    Pix* snapshotBuffer = nullptr;
    int* dissolvePending = nullptr;
    Article* currentArticle = nullptr;  // may be null
    int searchMode = 0;                 // the search panel is active: the panel key does nothing
};

extern PanelSet thePanelSet;

// The panel on screen.
inline Panel& currentPanel() { return *thePanelSet.currentPanel; }

// Loads the panels DATA/configs/panels.txt names, in its order. Errors: "Cannot open
// configs/panels.txt file !", "MAX panels limit !" at the eighth, "Need at least one panel !";
// the panels loaded before an error stay in the set (freePanelSet frees them).
Status loadPanelSet(PanelSet& set = thePanelSet);
// A switch lays the article out for the new panel's area: its error (setWindow's) comes back
// once the panel is on screen.
Status selectPanel(int n, PanelSwitchState& state, PanelSet& set = thePanelSet);
Status nextPanel(PanelSwitchState& state, PanelSet& set = thePanelSet);
// Deletes every panel of the set; currentPanel becomes null.
void freePanelSet(PanelSet& set = thePanelSet);
