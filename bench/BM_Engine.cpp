// The engine on the tests' fixture magazine: an idle viewer frame, one picture of each animated
// page transition, one picture of the full-screen dissolve, and a whole start, first frame and
// stop. Every frame is presented to a 32-bit memory surface; no frame may allocate.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <chrono>

#include "article/Article.h"
#include "base/debug.h"
#include "base/newCount.h"
#include "benchDir.h"
#include "engine/EngineState.h"
#include "engine/engine.h"
#include "engine/panelSet.h"
#include "engine/viewer.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "panel/Panel.h"
#include "support/TestDir.h"
#include "support/engineHarness.h"
#include "support/fixtureMagazine.h"
#include "support/fixturePictures.h"

namespace {

// The fixture magazine with an index page that holds text, a picture and links.
bool fillMagazine() {
    writeFixtureMagazine();
    // Set in the magazine's TrueType face, as articles are (the fixed font is for the reader's
    // own texts).
    std::string text =
        "<#SCROLL:1:1:1:1#><#FACENAME:DATA/fonts/sans.ttf#><#SIZE:12:12#>"
        "<#PICTURE:DATA/pix/picture.png#>\n";
    for (int i = 0; i < 12; ++i) text += "\n";
    for (int i = 0; i < 60; ++i)
        text += "A line of text on the page <#LINK:ART:DATA/arts/other.art#>with a link<#ENDL#> number " +
                std::to_string(i) + "\n";
    writeFile("index.art", text);
    return true;
}

const BenchDir& magazine() {
    static BenchDir dir("engine", fillMagazine);
    return dir;
}

// A started engine, past its opening cover unless asked otherwise, on the tests' harness (a
// memory screen, a clock moving 10 ms with every picture shown).
class RunningEngine {
public:
    explicit RunningEngine(bool pastCover = true) {
        theSetup.scrollFadeTime = 100;
        if (pastCover) {
            harness_.skipOpeningCover();
        } else {
            harness_.start();
            harness_.frame();
        }
    }
    void frame() { harness_.frame(); }

private:
    EngineHarness harness_;
};

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocations"] = double(totalNewCount() - before);
}

void BM_ViewerFrame(benchmark::State& state) {
    if (!magazine().enter(state)) return;
    RunningEngine engine;
    theMouse->x = 600;  // over the article, not on a link
    theMouse->y = 300;
    engine.frame();
    long before = totalNewCount();
    for (auto _ : state) engine.frame();
    reportAllocations(state, before);
}
BENCHMARK(BM_ViewerFrame);

// One picture inside the page transition: the frame operation at t = 0.5, the panel drawn with
// interpolation, presented.
void BM_TransitionPicture(benchmark::State& state) {
    if (!magazine().enter(state)) return;
    RunningEngine engine;
    theEngine.transitionStyle = TransitionStyle(state.range(0));
    Article& article = *theEngine.currentArticle;
    Panel& panel = *thePanelSet.currentPanel;
    orFatal(composeFrame(LINK_KEEP, FrameTarget::AREA_A));
    int oldA = 0, oldB = 0;
    article.getScroll(&oldA, &oldB);
    article.pageDown();
    orFatal(composeFrame(LINK_KEEP, FrameTarget::AREA_B));
    int a = 0, b = 0;
    article.getScroll(&a, &b);
    Pix& back = theEngine.backBuffer;
    long before = totalNewCount();
    for (auto _ : state) {
        switch (theEngine.transitionStyle) {
            case STYLE_DISSOLVE:
                orFatal(panel.plasmaDissolve(0.5f, back, theEngine.plasmaMap));
                break;
            case STYLE_CROSSFADE:
                panel.crossFade(0.5f, back);
                break;
            case STYLE_PAGETURN:
                orFatal(panel.pageTurn(0.5f, back, 0));
                break;
            default:
                orFatal(panel.slideLeftFull(&article, 0, oldA, oldB, a, b, 0.5f, back));
                break;
        }
        panel.setMouse(theMouse->x, theMouse->y);
        orFatal(panel.draw(&article, back, 1, 0.5f, 0.0f, article.position()));
        orFatal(presentAnimationPicture());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_TransitionPicture)
    ->ArgName("style")
    ->Arg(STYLE_DISSOLVE)
    ->Arg(STYLE_SLIDE)
    ->Arg(STYLE_CROSSFADE)
    ->Arg(STYLE_PAGETURN);

// One picture of the full-screen dissolve after a panel switch: whole dissolves of 25 pictures
// (250 ms on the 10 ms clock), the time of one reported per picture.
void BM_PanelDissolvePicture(benchmark::State& state) {
    if (!magazine().enter(state)) return;
    RunningEngine engine;
    theSetup.scrollFadeTime = 250;
    long before = totalNewCount();
    for (auto _ : state) {
        int shown = theEngine.flipCount;
        auto start = std::chrono::steady_clock::now();
        theEngine.dissolvePending = 1;
        orFatal(panelDissolve());
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / (theEngine.flipCount - shown));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_PanelDissolvePicture)->UseManualTime();

// Start (buffers, fonts, panels, the first article, the plasma map, search), the first frame
// (the opening cover), stop.
void BM_EngineStart(benchmark::State& state) {
    if (!magazine().enter(state)) return;
    for (auto _ : state) {
        RunningEngine engine(/*pastCover=*/false);
    }
}
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond);

}  // namespace
