// How the screen shows what the viewer decided: the mouse watch, the composed frame with the
// keyboard link cursor and the scrollbar drag, the scroll commands, and the animations between
// two views (page transitions, the article cross-fade, the full-screen dissolve).
#include "engine/viewerScrolling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "article/Article.h"
#include "base/clock.h"
#include "base/debug.h"
#include "engine/EngineState.h"
#include "engine/panelSet.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "panel/Panel.h"

namespace {

constexpr float FIRST_T = 0.01f;  // every animation shows at least one picture

// --- Composing ------------------------------------------------------------------------------

void endDrag(Panel& panel, int request) {
    theMouse->drag = 0;
    theMouse->dragReleased = 1;
    panel.releaseKnob(request);
}

// A press on the knob drags it until the button is released or the pointer leaves the knob,
// then asks for a scroll to the knob's fraction; a drag never survives anything but an idle frame.
// A release on the track drops the knob where the pointer is: a quick drag, whose pointer has
// left the knob's old place by the frame that sees the release, moves the knob as a slow one does.
void scrollbarDrag(EngineState& e, Panel& panel) {
    MouseState& m = *theMouse;
    if (e.scrollbarDragEnabled == 0) {
        panel.releaseKnob(0);
        panel.clearScrollRequest();
        m.drag = 0;
        m.dragReleased = 1;
        return;
    }
    if (panel.trackHit() && ((m.buttons & LEFT_BUTTON) || m.drag)) {
        if (m.drag == 0) {
            m.drag = 1;
            m.buttons &= ~(LEFT_BUTTON | RIGHT_BUTTON);
            m.dragReleased = 0;
        }
        if (m.dragReleased == 1) {
            panel.dragKnob();
            endDrag(panel, 1);
        } else if (panel.knobHit() == 0) {
            endDrag(panel, 1);
        } else {
            panel.dragKnob();
        }
    } else if (!panel.trackHit() && m.drag) {
        endDrag(panel, 1);
    }
}

// The cursor on the first or last visible link (-1: none visible).
void selectEdgeLink(EngineState& e, Article& article, int link) {
    e.selectedLink = link;
    if (link >= 0) article.selectLink(link);
    e.linkCursorReset = 0;
}

// Without the mouse, the keyboard link cursor is the hovered link.
void placeLinkCursor(EngineState& e, Article& article, LinkMode linkMode) {
    if (linkMode == LINK_FIRST || (linkMode == LINK_KEEP && e.linkCursorReset == 1)) {
        selectEdgeLink(e, article, article.firstVisibleLink());
    } else if (linkMode == LINK_LAST) {
        selectEdgeLink(e, article, article.lastVisibleLink());
    } else {
        int first = article.firstVisibleLink();
        int last = article.lastVisibleLink();
        if (first < 0 || last < 0) return;
        if (e.selectedLink < first) e.selectedLink = first;
        if (e.selectedLink > last) e.selectedLink = last;
        article.selectLink(e.selectedLink);
    }
}

// --- Animations -----------------------------------------------------------------------------

float progressSince(uint32_t start, int duration) { return float(kwTicks() - start) / float(duration); }

// Pictures from the first moment on until `duration` ms have passed; false when a picture asked
// the animation to stop, the error of a picture that failed.
template <typename Picture>
Expected<bool> runAnimation(int duration, Picture picture) {
    const uint32_t start = kwTicks();
    float t = FIRST_T;
    do {
        Expected<bool> goOn = picture(t);
        if (!goOn.ok() || !*goOn) return goOn;
        t = progressSince(start, duration);
    } while (t < 1.0f);
    return true;
}

// The panel over one picture of an animation, its progress bar and scrollbar moving between the
// two positions; then the picture is shown. False when the animation must end.
Expected<bool> finishAnimationPicture(EngineState& e, float t, float oldPosition) {
    Panel& panel = currentPanel();
    panel.setMouse(theMouse->x, theMouse->y);
    float position = e.currentArticle->position();
    KW_TRY(panel.draw(e.currentArticle, e.backBuffer, 1, t, oldPosition, position));
    return presentAnimationPicture();
}

enum class Frame {
    DISSOLVE,
    CROSSFADE,
    PAGE_TURN,
    SLIDE_LEFT_HALF,
    SLIDE_RIGHT_HALF,
    SLIDE_LEFT_FULL,
    SLIDE_RIGHT_FULL
};

struct TransitionPlan {
    Frame frame;
    int duration;
    int direction;  // page turn: 1 moving back
};

TransitionPlan planTransition(const EngineState& e, int oldA, int newA) {
    const int fade = theSetup.scrollFadeTime;
    const bool back = newA < oldA;
    switch (e.transitionStyle) {
        case STYLE_CROSSFADE:
            return {Frame::CROSSFADE, fade, 0};
        case STYLE_PAGETURN:
            return {Frame::PAGE_TURN, fade, back ? 1 : 0};
        case STYLE_SLIDE:
            if (e.freeScrolled) return {Frame::DISSOLVE, fade, 0};
            if (e.currentArticle->singleStep && e.currentArticle->twoPage)
                return {back ? Frame::SLIDE_RIGHT_HALF : Frame::SLIDE_LEFT_HALF, fade / 2, 0};
            return {back ? Frame::SLIDE_RIGHT_FULL : Frame::SLIDE_LEFT_FULL, fade, 0};
        default:
            return {Frame::DISSOLVE, fade, 0};
    }
}

Status drawTransitionFrame(EngineState& e, const TransitionPlan& plan, float t, int oldA, int oldB, int a, int b) {
    Panel& panel = currentPanel();
    Article* article = e.currentArticle;
    switch (plan.frame) {
        case Frame::DISSOLVE:
            return panel.plasmaDissolve(t, e.backBuffer, e.plasmaMap);
        case Frame::CROSSFADE:
            panel.crossFade(t, e.backBuffer);
            return {};
        case Frame::PAGE_TURN:
            return panel.pageTurn(t, e.backBuffer, plan.direction);
        case Frame::SLIDE_LEFT_HALF:
            return panel.slideLeftHalf(article, 0, oldA, oldB, a, b, t, e.backBuffer);
        case Frame::SLIDE_RIGHT_HALF:
            return panel.slideRightHalf(article, 0, oldA, oldB, a, b, t, e.backBuffer);
        case Frame::SLIDE_LEFT_FULL:
            return panel.slideLeftFull(article, 0, oldA, oldB, a, b, t, e.backBuffer);
        case Frame::SLIDE_RIGHT_FULL:
            return panel.slideRightFull(article, 0, oldA, oldB, a, b, t, e.backBuffer);
    }
    return {};
}

// --- Scroll commands ------------------------------------------------------------------------

using ArticleMove = void (Article::*)();

// Before and after go into the two work pictures and the transition runs between them.
Status animatedMove(EngineState& e, ArticleMove move, LinkMode linkMode, bool raiseFreeScrolled) {
    Article& article = *e.currentArticle;
    int oldA = 0;
    int oldB = 0;
    article.getScroll(&oldA, &oldB);
    float oldPosition = article.position();
    if (e.transitionStyle == STYLE_CUT) {
        (article.*move)();
        return composeFrame(linkMode, FrameTarget::SCREEN);
    }
    KW_TRY(composeFrame(LINK_KEEP, FrameTarget::AREA_A));
    (article.*move)();
    KW_TRY(composeFrame(linkMode, FrameTarget::AREA_B));
    if (raiseFreeScrolled) e.freeScrolled = 1;
    KW_TRY(scrollTransition(oldA, oldB, oldPosition));
    e.freeScrolled = 0;
    return composeFrame(linkMode, FrameTarget::SCREEN);
}

bool pageMoveAllowed(const Article& a) { return a.twoPage ? (a.singleStep || a.doubleStep) : a.pageScroll; }

bool jumpAllowed(const Article& a) { return a.lineScroll || a.pageScroll || a.singleStep || a.doubleStep; }

// A move the article's scroll settings forbid still composes the frame, with the link cursor the
// move would have placed.
Status moveIfAllowed(EngineState& e, bool allowed, ArticleMove move, LinkMode linkMode, bool raiseFreeScrolled) {
    if (allowed) return animatedMove(e, move, linkMode, raiseFreeScrolled);
    return composeFrame(linkMode, FrameTarget::SCREEN);
}

// Steps the link cursor over the whole link it is on (a link may span several entries).
Status stepLinkCursor(EngineState& e, int direction) {
    Article& article = *e.currentArticle;
    int first = article.firstVisibleLink();
    int last = article.lastVisibleLink();
    if (first >= 0 && last >= 0) {
        if (e.selectedLink < first) e.selectedLink = first;
        if (e.selectedLink > last) e.selectedLink = last;
        int id = article.linkIdAt(e.selectedLink);
        for (;;) {
            if (direction > 0 ? e.selectedLink > last : e.selectedLink < first) break;
            e.selectedLink += direction;
            if (article.linkIdAt(e.selectedLink) != id) break;
        }
    }
    return composeFrame(LINK_KEEP, FrameTarget::SCREEN);
}

Status lineMove(EngineState& e, ArticleMove move) {
    if (e.currentArticle->lineScroll) {
        (e.currentArticle->*move)();
        e.freeScrolled = 1;
    }
    return composeFrame(LINK_KEEP, FrameTarget::SCREEN);
}

}  // namespace

void watchMouse() {
    EngineState& e = theEngine;
    MouseState& m = *theMouse;
    bool still = m.x == e.lastMouseX && m.y == e.lastMouseY && !(m.buttons & (LEFT_BUTTON | RIGHT_BUTTON));
    if (still) {
        if (e.mouseActive == 1 && kwTicks() - e.lastMouseMove >= uint32_t(theSetup.mouseSleepDelay)) {
            e.linkCursorReset = 1;
            e.mouseActive = 0;
            hideMouse();
        }
        if (e.mouseActive == 1) requestFrameAt(e.lastMouseMove + uint32_t(theSetup.mouseSleepDelay));
        return;
    }
    e.mouseActive = 1;
    e.lastMouseX = m.x;
    e.lastMouseY = m.y;
    e.lastMouseMove = kwTicks();
    if (!e.cursorSuppressed) showMouse();
}

Status composeFrame(LinkMode linkMode, FrameTarget target) {
    EngineState& e = theEngine;
    Panel& panel = currentPanel();
    Article& article = *e.currentArticle;
    KW_TRY(article.setWindow(panel.bufferA));
    panel.setMouse(theMouse->x, theMouse->y);
    scrollbarDrag(e, panel);
    article.clearHover();
    int hoverMode = 1;
    if (e.mouseActive == 0) {
        hoverMode = 0;
        placeLinkCursor(e, article, linkMode);
    }
    switch (target) {
        case FrameTarget::SCREEN:
            KW_TRY(panel.drawArticle(&article, hoverMode, e.backBuffer));
            return panel.draw(&article, e.backBuffer, 0, 0, 0, 0);
        case FrameTarget::AREA_A:
            return panel.renderToA(&article, hoverMode);
        case FrameTarget::AREA_B:
            return panel.renderToB(&article, hoverMode);
    }
    return {};
}

Status runScrollCommand() {
    EngineState& e = theEngine;
    const ScrollCommand command = e.scrollCommand;
    e.scrollCommand = CMD_IDLE;
    Article& article = *e.currentArticle;
    if (command != CMD_IDLE) e.busy = 1;
    switch (command) {
        case CMD_LINE_DOWN:
            return lineMove(e, &Article::lineDown);
        case CMD_LINE_UP:
            return lineMove(e, &Article::lineUp);
        case CMD_PAGE_DOWN:
            return moveIfAllowed(e, pageMoveAllowed(article), &Article::pageDown, LINK_LAST, false);
        case CMD_PAGE_UP:
            return moveIfAllowed(e, pageMoveAllowed(article), &Article::pageUp, LINK_FIRST, false);
        case CMD_HOME:
            return moveIfAllowed(e, jumpAllowed(article), &Article::home, LINK_FIRST, true);
        case CMD_END:
            return moveIfAllowed(e, jumpAllowed(article), &Article::end, LINK_LAST, true);
        case CMD_SCROLL_TO:
            return animatedMove(e, &Article::applyScrollTarget, LINK_FIRST, true);
        case CMD_NEXT_LINK:
            return stepLinkCursor(e, +1);
        case CMD_PREV_LINK:
            return stepLinkCursor(e, -1);
        default: {
            e.scrollbarDragEnabled = 1;
            Status composed = composeFrame(LINK_KEEP, FrameTarget::SCREEN);
            e.scrollbarDragEnabled = 0;
            return composed;
        }
    }
}

Status scrollTransition(int oldA, int oldB, float oldPosition) {
    EngineState& e = theEngine;
    int a = 0;
    int b = 0;
    e.currentArticle->getScroll(&a, &b);
    if (a == oldA) return {};
    TransitionPlan plan = planTransition(e, oldA, a);
    Expected<bool> whole = runAnimation(plan.duration, [&](float t) -> Expected<bool> {
        KW_TRY(drawTransitionFrame(e, plan, t, oldA, oldB, a, b));
        return finishAnimationPicture(e, t, oldPosition);
    });
    if (!whole.ok()) return whole.takeError();
    if (!*whole) e.frameEnded = 0;  // only the transition ends; its caller goes on
    return {};
}

Status articleCrossFade(float oldPosition) {
    EngineState& e = theEngine;
    return runAnimation(theSetup.scrollFadeTime,
                        [&](float t) {
                            currentPanel().crossFade(t, e.backBuffer);
                            return finishAnimationPicture(e, t, oldPosition);
                        })
        .status();
}

void dissolvePicture(unsigned fromThreshold, unsigned toThreshold) {
    EngineState& e = theEngine;
    if (toThreshold > 255) toThreshold = 255;
    const uint32_t* fresh = e.snapshotBuffer.pixels;
    uint32_t* screen = e.backBuffer.pixels;  // a relocked surface may have moved
    const uint32_t* order = e.plasmaOrder;
    const int end = e.plasmaStart[toThreshold + 1];
    for (int k = e.plasmaStart[fromThreshold]; k < end; ++k) screen[order[k]] = fresh[order[k]];
}

// The back buffer keeps what earlier pictures took, so each picture takes only the pixels its
// threshold adds.
Status panelDissolve() {
    EngineState& e = theEngine;
    e.dissolvePending = 0;
    std::swap_ranges(e.backBuffer.pixels, e.backBuffer.pixels + size_t(e.backBuffer.width) * e.backBuffer.height,
                     e.snapshotBuffer.pixels);
    bool first = true;
    unsigned taken = 0;  // the pixels of bytes below this are new already
    return runAnimation(theSetup.scrollFadeTime,
                        [&](float t) {
                            if (theSetup.softCursor == 1 && e.backSurface && !first) hideMouse();
                            first = false;
                            unsigned threshold = plasmaThreshold(t);
                            if (threshold + 1 > taken) {
                                dissolvePicture(taken, threshold);
                                taken = threshold + 1;
                            }
                            return presentAnimationPicture();
                        })
        .status();
}
