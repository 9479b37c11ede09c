/*
 * Builds one panel, one article and the pixel buffers that the panel benchmarks draw with, and
 * hands the same set to each caller. panelBench enters the scratch folder first; the first call
 * that gets past this makes the panel, opens the article, notes where its second page starts and
 * renders page one into A and page two into B. Later calls skip the building but still restore the
 * two font pointers. Nothing here frees the set, so pointers into it stay good between benchmarks.
 */
#include "panelBench.h"

#include <string>

#include "article/Article.h"
#include "base/debug.h"
#include "benchDir.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"
#include "input/SetupSettings.h"
#include "panel/Panel.h"

namespace {
void fillPix(Pix& pix, int width, int height, uint32_t colour) {
    createPix(pix, width, height);
    for (int i = 0; i < width * height; ++i) pix.pixels[i] = colour;
}

// The panel's own fonts, put back in the program-wide slots at the start of every panel
// benchmark, since the article benchmarks install theirs.
FontPool* gFontPool = nullptr;
FixedFont* gFixedFont = nullptr;

bool writeArticle() {
    // FACENAME repeats the path that makeArticle adds to the pool; change the two together.
    std::string text = "<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:014:14#><#TITLE#>The panel benchmark<#END#>";
    for (int i = 0; i < 60; ++i)
        text += "Line " + std::to_string(i) + " of a page of text that fills the article area from side to side.\n";
    return writeBenchFile("bench.art", text);
}

Article* makeArticle() {
    gFontPool = fontPool = orFatal(FontPool::open()).release();
    orFatal(fontPool->addFont("DATA/fonts/sans.ttf"));
    return orFatal(Article::open("DATA/arts/bench.art", 0)).release();
}

// Pushes at the head, so the list runs in reverse order of the calls. The action is the colour's
// number, so the two buttons of colour 1 share an action too.
void addButton(Panel& panel, int x, uint8_t colour, uint32_t picture) {
    auto* button = new PanelButton;
    button->x = x;
    button->y = 4;
    button->colour = colour;
    button->action = ButtonAction(colour);
    fillPix(button->image, 64, 32, picture);
    button->next = panel.buttons;
    panel.buttons = button;
}

Panel* makePanel() {
    Pix background;
    fillPix(background, 640, 480, 0x203040);
    auto* panel = orFatal(Panel::fromPicture(background, 40, 440)).release();
    panel->setTextOrigin(20);
    panel->hasMask = 1;
    createPix8(panel->mask, 640, 480);
    // Columns 0 to 99 get 1 and 100 to 199 get 2, matching button colours; the mouse set to (10,
    // 10) below is over a 1.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) panel->mask.pixels[y * 640 + x] = uint8_t(1 + x / 100);
    addButton(*panel, 0, 1, 0xff0000);
    addButton(*panel, 100, 2, 0x00ff00);
    addButton(*panel, 300, 1, 0x0000ff);
    panel->setMouse(10, 10);

    auto* chain = new AniChain;
    chain->frameCount = 4;
    chain->frameTime = 100;
    chain->x = 560;
    chain->y = 2;
    chain->frames.reset(new Pix[4]);
    for (int i = 0; i < 4; ++i) fillPix(chain->frames[i], 36, 36, 0x101010 * uint32_t(i + 1));
    panel->aniChains = chain;

    panel->hasProgress = 1;
    panel->progressX = 20;
    panel->progressY = 450;
    fillPix(panel->progressPix, 201, 12, 0x00c000);
    orFatal(panel->setAltBox(250, 444, 300, 30));
    panel->hasScrollbar = 1;
    panel->scrollX = 620;
    panel->scrollY = 60;
    fillPix(panel->track, 12, 360, 0x808080);
    fillPix(panel->knob, 12, 40, 0xe0e0e0);
    panel->setClock(570, 445);
    gFixedFont = fixedFont = new FixedFont;
    for (int i = 0; i < 4096; ++i) fixedFont->glyphs[i] = uint8_t(i * 37);
    return panel;
}
}  // namespace

PanelBench* panelBench(benchmark::State& state) {
    static const BenchDir dir("panel", [] {
        return copyBenchFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "sans.ttf") && writeArticle();
    });
    if (!dir.enter(state)) return nullptr;
    static PanelBench* bench = [] {
        auto* b = new PanelBench;
        kwPixLoaderInit();
        b->panel = makePanel();
        b->article = makeArticle();
        orFatal(b->article->setWindow(b->panel->bufferA));
        // One page down gives the scroll position of page two; home then returns to page one for
        // renderToA.
        b->article->pageDown();
        int rightOffset = 0;
        b->article->getScroll(&b->pageTwoTop, &rightOffset);
        b->article->home();
        fillPix(b->screen, 640, 480, 0);
        createPix8(b->plasma, 640, 480);
        uint32_t seed = 12345;
        for (int i = 0; i < 640 * 480; ++i) {
            // Unsigned arithmetic wraps, so the map is the same on each run. Bits 16 to 23 are
            // used because the low bits of such a generator repeat quickly.
            seed = seed * 1103515245u + 12345u;
            b->plasma.pixels[i] = uint8_t(seed >> 16);
        }
        orFatal(b->panel->renderToA(b->article, 0));
        b->article->pageDown();
        orFatal(b->panel->renderToB(b->article, 0));
        b->article->home();
        return b;
    }();
    // Outside the initialiser, so that it runs on each call and replaces fonts another benchmark
    // installed.
    fontPool = gFontPool;
    fixedFont = gFixedFont;
    return bench;
}
