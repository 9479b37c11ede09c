// Fuzz target: the panel list (DATA/configs/panels.txt) and one panel file (a.pan), both from the
// input (split at the separator), loaded as the engine does at start, then switched through. A
// plain panel (plain.pan over a 64 x 48 bg.png) is made at start-up for the list to name. An error
// the set hands back ends the input; the panels loaded before it are freed with the set.
#include <cstdint>

#include "base/debug.h"
#include "engine/panelSet.h"
#include "harness.h"

namespace {
Pix gBack, gSnapshot;

// A panel set whose panels are freed with the scope (every slot holds a whole panel or nothing).
class OwnedPanelSet {
public:
    OwnedPanelSet() = default;
    ~OwnedPanelSet() { freePanelSet(set); }
    OwnedPanelSet(const OwnedPanelSet&) = delete;
    OwnedPanelSet& operator=(const OwnedPanelSet&) = delete;
    PanelSet set;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    fuzzWritePng("bg.png", 64, 48, 0x123456);
    fuzzWriteFile("plain.pan", "bg.png\n0\n40\n0\n0\n0\n0\n0\n0\n0\n");
    createPix(gBack, 64, 48);
    createPix(gSnapshot, 64, 48);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteParts(data, size, {"panels.txt", "a.pan"})) return 0;
    FuzzBlockCheck blocks;
    OwnedPanelSet owned;
    PanelSet& set = owned.set;
    if (!loadPanelSet(set).ok()) return 0;
    int dissolvePending = 0;
    PanelSwitchState state;
    state.backBuffer = &gBack;
    state.snapshotBuffer = &gSnapshot;
    state.dissolvePending = &dissolvePending;
    for (int i = 0; i < PANEL_SLOTS; ++i) {
        dissolvePending = 0;
        if (!nextPanel(state, set).ok()) return 0;
    }
    for (int n : {-9, -1, 0, 3, 7, 1000})
        if (!selectPanel(n, state, set).ok()) return 0;
    return 0;
}
