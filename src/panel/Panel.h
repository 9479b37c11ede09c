// One screen layout of the magazine: a 640-pixel-wide background cut into a top band, the article
// area and a bottom band; a GIF hit mask whose palette indices select buttons; the buttons'
// highlights, animated buttons and animation chains; optional progress bar, scrollbar, clock and
// ALT box; and the two work pictures of the page transitions.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "base/Error.h"
#include "gfx/gfx.h"
#include "panel/ButtonAction.h"

class Article;

// A highlight drawn while the mouse is over the button's mask colour. Still buttons use `image`;
// animated ones (`animated` = 1) play `frames` forward on hover and back after leaving.
struct PanelButton {
    int x = 0, y = 0;
    Pix image;
    uint8_t colour = 0;
    ButtonAction action = ACTION_NONE;
    int animated = 0;
    int frameCount = 0;
    int currentFrame = 0;           // the frame the rewind shows; below 0 when the button rests
    std::unique_ptr<Pix[]> frames;  // frameCount pictures, freed by the panel
    uint32_t hoverStart = 0;        // ticks when the present hover began, 0 when none
    uint32_t leaveStart = 0;        // ticks of the last rewind step, 0 before the rewind started
    PanelButton* next = nullptr;

    // Draws the animated button for this frame and advances its timeline.
    void drawAnimated(bool hovered, uint32_t now, Pix& screen);
};

// Makes `button` an animated one: one frame picture per line of the animation file `name`.
// "Cannot open button animation file !" when it cannot be opened; the frames loaded so far stay
// with the button, whose owner frees them.
Status loadButtonAnimation(PanelButton& button, const char* name);

// A picture sequence looped at a fixed place, counted from the panel's construction.
struct AniChain {
    int frameCount = 0;
    int frameTime = 0;  // milliseconds per frame
    int x = 0, y = 0;
    std::unique_ptr<Pix[]> frames;  // frameCount pictures, freed by the panel
    AniChain* next = nullptr;

    // Index of the frame shown `elapsed` milliseconds after the panel was built.
    int frameAt(uint32_t elapsed) const;
};

// The rows of a background that form a panel's article area: [first, end).
struct PanelRows {
    int first;
    int end;
};

// The article area of a background `height` rows high cut at `topHeight` and `bottomStart` as
// Panel::open cuts it (both below 1: the whole picture); nothing when a band would hold no rows.
std::optional<PanelRows> panelArticleRows(int height, int topHeight, int bottomStart);

// The set-up steps and the drawing hand back an error where the old reader stopped: the panel is
// then left as far as it got, and its destructor frees what it holds.
class Panel {
public:
    // Loads the background `background` and cuts it into bands (`topHeight` < 1 and `bottomStart`
    // < 1: the whole picture is the article area), with the hit mask `maskName` when not null.
    // Errors: "Internal error !" (no background, bands without rows), "Pix loader error ![GIF]",
    // "Buttonmask have wrong size !".
    static Expected<std::unique_ptr<Panel>> open(const char* background, int topHeight, int bottomStart,
                                                 const char* maskName);
    // A panel cut from a background already in memory (taken over; `background` is left empty),
    // without a mask. "Internal error !" for bands without rows.
    static Expected<std::unique_ptr<Panel>> fromPicture(Pix& background, int topHeight, int bottomStart);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void setTextOrigin(int x);
    // "Internal error !" for an empty box.
    Status setAltBox(int x, int y, int width, int height);
    // A still button, or an animated one for a picture name ending in ".ani".
    Status addButton(const char* picture, int x, int y, uint8_t colour, ButtonAction action);
    // "Cannot open AniChain file !", or "Internal error !" for a bad header or missing frame line.
    Status addAniChain(const char* name);
    // "Internal error !" for a slider without travel.
    Status setProgressBar(const char* picture, int x, int y, int slider, int travel);
    // "Interactive scrollbar picture dimensions are wrong (x) !" / "(y) !".
    Status setScrollbar(const char* trackName, const char* knobName, int x, int y);
    void setClock(int x, int y);

    void setMouse(int x, int y);
    ButtonAction buttonAction() const;

    // Frame drawing. `article` may be null (an empty area: fraction 0, empty ALT box).
    // drawArticle: "Internal !" when the area does not lie inside the screen.
    Status drawArticle(Article* article, int mode, Pix& screen);
    // "ProgressBar origin has bad values !" when the bar does not lie inside the screen.
    Status draw(Article* article, Pix& screen, int interpolate, float t, float a, float b);

    // Scrollbar.
    int knobHit() const;
    int trackHit() const;
    void dragKnob();
    void releaseKnob(int request);
    void resetScrollbar();
    int scrollRequested() const { return scrollRequest; }
    float requestedFraction() const { return requestedFractionValue; }
    void clearScrollRequest() { scrollRequest = 0; }

    // Page transitions of the article area. The views and slides: "Internal !" when the area does
    // not lie inside the screen; plasmaDissolve: "Bad plasma !" for a map smaller than the area;
    // pageTurn: "Internal !" for a screen the area does not fit. Each is checked once, before any
    // pixel is drawn.
    Status articleView(Pix& view, Pix& screen);
    // The article drawn into bufferA / bufferB: the article's own error when its window is refused.
    Status renderToA(Article* article, int mode);
    Status renderToB(Article* article, int mode);
    Status slideRightHalf(Article* article, int mode, int a1, int b1, int a2, int b2, float t, Pix& screen);
    Status slideLeftHalf(Article* article, int mode, int a1, int b1, int a2, int b2, float t, Pix& screen);
    Status slideLeftFull(Article* article, int mode, int a1, int b1, int a2, int b2, float t, Pix& screen);
    Status slideRightFull(Article* article, int mode, int a1, int b1, int a2, int b2, float t, Pix& screen);
    Status plasmaDissolve(float t, Pix& screen, const Pix8& plasma);
    void crossFade(float t, Pix& screen);
    Status pageTurn(float t, Pix& screen, int direction);

    // The position of the knob's top for the present knobFraction.
    int knobTop() const;
    // The mask index under the mouse; 0 outside the mask or without one.
    int colourUnderMouse() const;

    int hasTop = 0, hasBottom = 0;
    Pix middle;
    Pix bufferA, bufferB;
    Pix top, bottom;
    int hasMask = 0;
    Pix8 mask;
    PanelButton* buttons = nullptr;
    int hasAltBox = 0, altX = 0, altY = 0;
    Pix altBox;
    int hasProgress = 0, progressX = 0, progressY = 0;
    Pix progressPix;
    int progressSlider = 0, progressTravel = 0;
    int mouseX = 0, mouseY = 0;
    int textX = 0;
    uint32_t createdAt = 0;
    AniChain* aniChains = nullptr;
    int hasScrollbar = 0, scrollX = 0, scrollY = 0;
    Pix track, knob;
    int dragging = 0;
    float knobFraction = 0;
    float requestedFractionValue = 0;  // the fraction of the last request
    int scrollRequest = 0;
    int hasClock = 0, clockX = 0, clockY = 0;

private:
    Panel() = default;
    Status cutBackground(Pix& background, int topHeight, int bottomStart);
    Status loadMask(const char* maskName, int width, int height);
    Status renderTo(Pix& buffer, Article* article, int mode);
    Status slide(Article* article, int mode, int a1, int b1, int a2, int b2, int x1, int flags1, int x2, int flags2,
                 Pix& screen);
    Expected<Pix> screenView(Pix& screen) const;
    bool areaFits(const Pix& screen) const;
    void articleMouse(Article* article, int areaHeight) const;
    void drawChains(Pix& screen, uint32_t now);
    void drawButtons(Pix& screen, uint32_t now);
    Status drawProgress(Pix& screen, float fraction);
    Status drawAltBox(Article* article, Pix& screen);
    void drawScrollbar(Pix& screen, float fraction);
    void drawClock(Pix& screen);
};

// The article rows of the screen: a view starting at row `topRows` with the area's size.
// "Internal !" when the area would not lie inside the screen.
Expected<Pix> articleRowsOf(Pix& screen, int topRows, int width, int height);

// Where the slides put the outgoing (x1) and incoming (x2) page for progress t.
struct SlidePlacement {
    int x1, x2;
};
SlidePlacement slideRightHalfPlacement(int textX, int areaWidth, float t);
SlidePlacement slideLeftHalfPlacement(int textX, int areaWidth, float t);
SlidePlacement slideLeftFullPlacement(int textX, int areaWidth, float t);
SlidePlacement slideRightFullPlacement(int textX, int areaWidth, float t);

// Dissolve threshold for progress t: the low 8 bits of trunc(t x 256).
unsigned plasmaThreshold(float t);
// Page-turn boundary: the x of the line at the top row and one row below the bottom.
struct WipeLine {
    int xTop, xBottom;
};
WipeLine pageTurnLine(int width, int height, float t, int direction);
// The two passes of the page-turn boundary. WIPE_SPLIT: each visited row takes `first` left of the
// line and `second` from it on; WIPE_FOLD: the turned-over corner above each visited point comes
// from `second`.
enum WipePass : int { WIPE_SPLIT = 0, WIPE_FOLD = 1 };
// Draws one pass of the page-turn boundary from (x0, y0) to (x1, y1) into `dst`; both sources
// have the destination's row pitch ("Internal !" when they do not, checked before the walk).
Status drawWipeLine(int x0, int y0, int x1, int y1, Pix& dst, const Pix& first, const Pix& second, WipePass pass);
