// Fuzz target: a panel file with its hit mask, a button animation file and an animation-chain
// file, all from the input (four files split at the separator), read into a panel that is then
// hit-tested and drawn. The pictures they name are small ones made at start-up: bg.png (64 x 48),
// f.png, bar.png, track.png and knob.png. An error the panel hands back ends the input; the panel
// frees what it already holds. A mask that declares an empty picture is skipped, as the GIF target
// skips it.
#include <cstdint>
#include <memory>
#include <string>

#include "base/debug.h"
#include "harness.h"
#include "panel/Panel.h"
#include "panel/panelFile.h"

namespace {
Pix gScreen;

// The panel a loadPanelFile slot holds, whole or half-built, deleted with the scope.
class PanelSlot {
public:
    PanelSlot() = default;
    ~PanelSlot() { delete panel; }
    PanelSlot(const PanelSlot&) = delete;
    PanelSlot& operator=(const PanelSlot&) = delete;
    Panel* panel = nullptr;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    fuzzWritePng("bg.png", 64, 48, 0x203040);
    fuzzWritePng("f.png", 4, 4, 0x00ff00);
    fuzzWritePng("bar.png", 20, 4, 0x0000ff);
    fuzzWritePng("track.png", 8, 20, 0x808080);
    fuzzWritePng("knob.png", 8, 5, 0xe0e0e0);
    createPix(gScreen, 640, 480);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string mask = fuzzParts(data, size, 4)[1];
    if (fuzzGifDeclaresEmptyPicture(reinterpret_cast<const uint8_t*>(mask.data()), mask.size())) return 0;
    if (!fuzzWriteParts(data, size, {"p.pan", "mask.gif", "b.ani", "chain.txt"})) return 0;
    FuzzBlockCheck blocks;
    PanelSlot slot;
    if (!loadPanelFile("DATA/panels/p.pan", slot.panel).ok()) return 0;
    Panel& panel = *slot.panel;
    for (int y = 0; y < 48; y += 7) {
        for (int x = 0; x < 64; x += 9) {
            panel.setMouse(x, y);
            panel.buttonAction();
            panel.knobHit();
            panel.trackHit();
        }
    }
    panel.setMouse(0, 0);
    if (!panel.draw(nullptr, gScreen, 1, 0.5f, 0.0f, 1.0f).ok()) return 0;
    panel.dragKnob();
    panel.releaseKnob(1);
    // The last step: its error, like any other, only ends the input.
    (void)panel.drawArticle(nullptr, 0, gScreen);
    return 0;
}
