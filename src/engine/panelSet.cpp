/*
 * Loads the listed panels into a fixed table and changes the current one by number or by step.
 * Both kinds of switch set the index and the pointer together, then run the same steps: scrollbar
 * reset, old picture kept for the dissolve, article laid out anew and sent home. currentPanel
 * stays null until a load has succeeded, and freeing the set makes it ready for another load.
 */
#include "engine/panelSet.h"

#include <cstdio>

#include "article/Article.h"
#include "base/debug.h"
#include "panel/Panel.h"
#include "panel/panelFile.h"
#include "resfs/LockedPath.h"
#include "resfs/lineFile.h"

PanelSet thePanelSet;

Status loadPanelSet(PanelSet& set) {
    {
        Expected<LockedPath> listPath = LockedPath::lock("DATA/configs/panels.txt");
        if (!listPath.ok()) return listPath.takeError();
        FileHandle list = FileHandle::open(listPath->path(), "rb");
        if (!list) return KW_ERROR("Cannot open configs/panels.txt file !");
        char name[CONFIG_LINE_SIZE];
        while (readCutLine(list.get(), name)) {
            KW_TRY(loadPanelFile(name, set.panelTable[set.panelCount]));
            // The eighth panel raises the count to 8 and ends the load before a slot past the
            // table could be written.
            if (++set.panelCount >= PANEL_SLOTS) return KW_ERROR("MAX panels limit !");
        }
    }  // the list is closed and unlocked before the count is judged
    if (set.panelCount == 0) return KW_ERROR("Need at least one panel !");
    set.currentPanel = set.panelTable[0];
    return {};
}

namespace {
Status switchSteps(PanelSet& set, PanelSwitchState& state) {
    Panel& panel = *set.currentPanel;
    panel.resetScrollbar();
    if (state.backBuffer && state.snapshotBuffer)
        blit(*state.backBuffer, 0, 0, *state.snapshotBuffer, BLIT_OPAQUE, 1.0f);
    if (state.dissolvePending) *state.dissolvePending = 1;
    if (state.currentArticle) {
        KW_TRY(state.currentArticle->setWindow(panel.bufferA));
        state.currentArticle->home();
    }
    return {};
}
}  // namespace

Status selectPanel(int n, PanelSwitchState& state, PanelSet& set) {
    if (set.panelCount <= 1) return {};
    // With 3 panels, 7 selects index 1, and -4 leaves -1, which also becomes 1.
    int m = n % set.panelCount;  // truncating: the remainder has the sign of n
    if (m < 0) m = -m;
    if (m == set.currentPanelIndex) return {};
    set.currentPanelIndex = m;
    set.currentPanel = set.panelTable[m];
    return switchSteps(set, state);
}

Status nextPanel(PanelSwitchState& state, PanelSet& set) {
    // A pending dissolve still needs the snapshot, which another switch would overwrite.
    if ((state.dissolvePending && *state.dissolvePending) || state.searchMode || set.panelCount <= 1) return {};
    if (++set.currentPanelIndex >= set.panelCount) set.currentPanelIndex = 0;
    set.currentPanel = set.panelTable[set.currentPanelIndex];
    return switchSteps(set, state);
}

void freePanelSet(PanelSet& set) {
    // Goes through all slots, counted or not; deleting a null one does nothing.
    for (Panel*& panel : set.panelTable) {
        delete panel;
        panel = nullptr;
    }
    set.panelCount = 0;
    set.currentPanel = nullptr;
    set.currentPanelIndex = 0;
}
