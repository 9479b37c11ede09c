// Building a panel from its pictures, its buttons, the hit test and the per-frame drawing.
#include "panel/Panel.h"

#include <strings.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "article/Article.h"
#include "base/Error.h"
#include "base/clock.h"
#include "gfx/gifload.h"
#include "gfx/pixload.h"
#include "resfs/LockedPath.h"

namespace {
// A new picture holding `rows` rows of the background from row `firstRow` on.
void cutRows(const Pix& background, int firstRow, int rows, Pix& part) {
    // Drawing at -firstRow moves that row up to row 0 of the part: with firstRow 80, background
    // row 85 lands on row 5. Rows outside the part are not wanted and fall away.
    createPix(part, background.width, rows);
    blit(background, 0, -firstRow, part, BLIT_OPAQUE, 1.0f);
}
}  // namespace

Expected<std::unique_ptr<Panel>> Panel::open(const char* background, int topHeight, int bottomStart,
                                             const char* maskName) {
    if (!background) return KW_ERROR("Internal error !");
    std::unique_ptr<Panel> panel(new Panel);
    // Animation chains count their frames from this moment.
    panel->createdAt = kwTicks();
    PixHolder picture;
    KW_TRY(loadPix(background, &picture.pix));
    // Taken before the cut, which empties the picture; the mask is later compared with the size of
    // the whole background.
    const int width = picture.pix.width, height = picture.pix.height;
    KW_TRY(panel->cutBackground(picture.pix, topHeight, bottomStart));
    if (maskName) KW_TRY(panel->loadMask(maskName, width, height));
    // Must follow the cut, since the size comes from the article area made there.
    createPix(panel->bufferB, panel->middle.width, panel->middle.height);
    return panel;
}

// Takes the background over from the caller: after a successful cut `background` no longer holds
// the pixels. If the heights are refused, it is left untouched and still belongs to the caller.
Expected<std::unique_ptr<Panel>> Panel::fromPicture(Pix& background, int topHeight, int bottomStart) {
    std::unique_ptr<Panel> panel(new Panel);
    panel->createdAt = kwTicks();
    KW_TRY(panel->cutBackground(background, topHeight, bottomStart));
    createPix(panel->bufferB, panel->middle.width, panel->middle.height);
    return panel;
}

Status Panel::loadMask(const char* maskName, int width, int height) {
    hasMask = 1;
    int ok = 0;
    {
        // The inner block gives the file back before the result is judged.
        Expected<LockedPath> path = LockedPath::lock(maskName);
        if (!path.ok()) return path.takeError();
        ok = loadGif(path->path(), &mask, nullptr);
    }
    if (!ok) return KW_ERROR("Pix loader error ![GIF]");
    // Mouse coordinates index the mask directly, so it must match the background pixel for pixel.
    if (mask.width != width || mask.height != height) return KW_ERROR("Buttonmask have wrong size !");
    return {};
}

// Picks the article rows, with `end` exclusive, or nothing when a band would be empty. For height
// 600, 80 and 520 give rows 80 to 519 and leave 80 for the bottom; 0 and 520 give rows 0 to 519
// with no top band. A top height without a bottom start, such as 80 and 0, is refused. The
// subtractions are done in long long because the heights are unchecked and could overflow an int.
std::optional<PanelRows> panelArticleRows(int height, int topHeight, int bottomStart) {
    if (topHeight < 1 && bottomStart < 1) return PanelRows{0, height};
    if (topHeight >= 1 && (long long)bottomStart - topHeight < 1) return std::nullopt;
    if ((long long)height - bottomStart < 1) return std::nullopt;
    return PanelRows{topHeight < 1 ? 0 : topHeight, bottomStart};
}

// Top band, article area and bottom band. Every band must hold at least one row; they are
// checked before any is made so that lying heights never size a picture beyond the background.
Status Panel::cutBackground(Pix& picture, int topHeight, int bottomStart) {
    const int height = picture.height;
    const std::optional<PanelRows> rows = panelArticleRows(height, topHeight, bottomStart);
    if (!rows) return KW_ERROR("Internal error !");
    if (topHeight < 1 && bottomStart < 1) {
        middle = picture;  // the whole background is the article area
        // The pixels now belong to `middle`, which the destructor frees; emptying the source keeps
        // them from having two owners.
        picture = Pix();
    } else {
        if (topHeight >= 1) {
            cutRows(picture, 0, topHeight, top);
            hasTop = 1;
        }
        cutRows(picture, rows->first, rows->end - rows->first, middle);
        cutRows(picture, bottomStart, height - bottomStart, bottom);
        hasBottom = 1;
        freePix(picture);
    }
    // The first buffer starts as a copy of the bare article background.
    createPix(bufferA, middle.width, middle.height);
    blit(middle, 0, 0, bufferA, BLIT_OPAQUE, 1.0f);
    return {};
}

Panel::~Panel() {
    // Also runs for a panel whose building failed halfway, so some of these pictures may never
    // have been made.
    for (Pix* p : {&middle, &bufferA, &bufferB, &top, &bottom, &altBox, &progressPix, &track, &knob}) freePix(*p);
    freePix8(mask);
    while (PanelButton* b = buttons) {
        // The head moves on before the delete, because `next` cannot be read afterwards.
        buttons = b->next;
        freePix(b->image);
        for (int i = 0; i < b->frameCount; ++i) freePix(b->frames[i]);
        delete b;
    }
    while (AniChain* c = aniChains) {
        aniChains = c->next;
        // The full frameCount can be trusted here, since addAniChain links a chain only once all
        // its frames are loaded.
        for (int i = 0; i < c->frameCount; ++i) freePix(c->frames[i]);
        delete c;
    }
}

void Panel::setTextOrigin(int x) { textX = x; }

Status Panel::setAltBox(int x, int y, int width, int height) {
    // Checked before anything changes, so a refused size leaves the panel as it was.
    if (!pixSizeAllowed(width, height)) return KW_ERROR("Internal error !");
    hasAltBox = 1;
    altX = x;
    altY = y;
    createPix(altBox, width, height);
    return {};
}

Status Panel::addButton(const char* picture, int x, int y, uint8_t colour, ButtonAction action) {
    auto* button = new PanelButton;
    button->x = x;
    button->y = y;
    button->colour = colour;
    button->action = action;
    // In the list before its pictures load, so that the panel frees whatever a failed load left.
    button->next = buttons;
    // New buttons go to the front, so when two share a colour, buttonAction finds the one added
    // last.
    buttons = button;
    const size_t length = std::strlen(picture);
    // Something must precede the extension: a name that is just ".ani" is loaded as a plain
    // picture.
    if (length > 4 && strcasecmp(picture + length - 4, ".ani") == 0) return loadButtonAnimation(*button, picture);
    return loadPix(picture, &button->image);
}

void Panel::setMouse(int x, int y) {
    mouseX = x;
    mouseY = y;
}

int Panel::colourUnderMouse() const {
    if (hasMask != 1 || mouseX < 0 || mouseX >= mask.width || mouseY < 0 || mouseY >= mask.height) return 0;
    // Row by row: in a mask 800 wide, the point (10, 2) reads pixel 1610.
    return mask.pixels[size_t(mouseY) * mask.width + mouseX];
}

ButtonAction Panel::buttonAction() const {
    // The bounds are tested again because colourUnderMouse answers 0 outside the mask, which could
    // otherwise match a button whose colour is 0.
    if (!buttons || hasMask != 1 || mouseX < 0 || mouseX >= mask.width || mouseY < 0 || mouseY >= mask.height)
        return ACTION_NONE;
    const int colour = colourUnderMouse();
    for (const PanelButton* b = buttons; b; b = b->next)
        if (b->colour == colour) return b->action;
    return ACTION_NONE;
}

Status Panel::drawArticle(Article* article, int mode, Pix& screen) {
    Expected<Pix> view = screenView(screen);
    if (!view.ok()) return view.takeError();
    // Covers the previous frame's text. The view was obtained first, so a failure there leaves the
    // screen unchanged.
    blit(middle, 0, top.height, screen, BLIT_OPAQUE, 1.0f);
    if (!article) return {};
    articleMouse(article, middle.height);
    KW_TRY(article->setWindow(*view));
    article->draw(textX, mode, 1, 1);
    return {};
}

namespace {
// The fraction the progress bar and scrollbar show, kept within 0 ... 1.
float shownFraction(Article* article, int interpolate, float t, float a, float b) {
    // Runs from a at t = 0 to b at t = 1: a 0.2, b 0.6 and t 0.5 show 0.4. Without interpolation
    // or an article the fraction is 0.
    float f = interpolate ? (b - a) * t + a : (article ? article->position() : 0.0f);
    // NaN needs its own test, as it fails both range comparisons.
    if (f < 0.0f || std::isnan(f)) return 0.0f;
    return f > 1.0f ? 1.0f : f;
}
}  // namespace

// Later parts paint over earlier ones, so the opaque bands come first. The article area is not
// repainted here; drawArticle does that and would cover whatever overlaps it, so it has to come
// earlier in a frame. An error from the progress bar or the alt box leaves the remaining parts
// undrawn.
Status Panel::draw(Article* article, Pix& screen, int interpolate, float t, float a, float b) {
    const float fraction = shownFraction(article, interpolate, t, a, b);
    const uint32_t now = kwTicks();
    if (hasTop) blit(top, 0, 0, screen, BLIT_OPAQUE, 1.0f);
    if (hasBottom) blit(bottom, 0, top.height + middle.height, screen, BLIT_OPAQUE, 1.0f);
    drawChains(screen, now);
    if (hasMask == 1) drawButtons(screen, now);
    if (hasProgress) KW_TRY(drawProgress(screen, fraction));
    if (hasAltBox) KW_TRY(drawAltBox(article, screen));
    if (hasScrollbar) drawScrollbar(screen, fraction);
    if (hasClock) drawClock(screen);
    return {};
}

void Panel::drawButtons(Pix& screen, uint32_t now) {
    const int colour = colourUnderMouse();
    for (PanelButton* b = buttons; b; b = b->next) {
        // Animated buttons are drawn on every call and told whether the mouse is on their colour;
        // still ones appear only while it is. All buttons sharing the colour are drawn, though
        // only the first one acts.
        if (b->animated)
            b->drawAnimated(b->colour == colour, now, screen);
        else if (b->colour == colour)
            blit(b->image, b->x, b->y, screen, BLIT_KEYED, 1.0f);
    }
}

Status Panel::drawAltBox(Article* article, Pix& screen) {
    // Wipes the last frame's content at four bytes a pixel; without an article the box is blitted
    // empty.
    std::memset(altBox.pixels, 0, size_t(altBox.width) * altBox.height * 4);
    if (article) KW_TRY(article->drawAlt(0, 0, &altBox));
    blit(altBox, altX, altY, screen, BLIT_KEYED, 1.0f);
    return {};
}
