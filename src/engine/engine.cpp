// The engine's life: start (buffers, fonts, panels, the first article, the plasma map, search,
// music), the frame driver that picks one mode a frame, presenting, and the orderly stop.
#include "engine/engine.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "article/Article.h"
#include "article/RecordArena.h"
#include "base/clock.h"
#include "base/debug.h"
#include "base/newCount.h"
#include "engine/EngineState.h"
#include "engine/ReaderServices.h"
#include "engine/effect.h"
#include "engine/panelSet.h"
#include "engine/viewer.h"
#include "gfx/covers.h"
#include "gfx/gifload.h"
#include "gfx/screen.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "music/Music.h"
#include "panel/Panel.h"
#include "resfs/LockedPath.h"
#include "search/IdealPage.h"
#include "search/Search.h"

EngineState theEngine;

const char* const INDEX_ARTICLE = "DATA/arts/index.art";
const char* const HELP_ARTICLE = "DATA/arts/help.art";
const char* const MENU_ARTICLE = "DATA/arts/mmenu.art";

namespace {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
// A row of 640 pixels at 4 bytes each is 2560 bytes with no padding, so pixel (x, y) lies at index
// y * 640 + x.
constexpr int BACK_SURFACE_PITCH = SCREEN_WIDTH * 4;
constexpr uint32_t IDEAL_PAGE_FRAME_MS = 20;  // the typewriter page is drawn this often while idle

std::function<void(const char*)> gDocumentOpener;

// --- Start ---------------------------------------------------------------------------------

// A directXBlit back buffer: the 32-bit screen itself, or a 32-bit video surface; kept only with
// a pitch of exactly 2560 bytes, so Pix code can address it without one.
void takeBackSurface(EngineState& e) {
    SDL_Surface* screen = theVideo.screenSurface;
    SDL_Surface* surface = nullptr;
    if (screen && screen->format->BitsPerPixel == 32) {
        surface = screen;
    } else {
        UncountedNews mediaLayer;
        surface = SDL_CreateRGBSurface(SDL_HWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0xff0000, 0xff00, 0xff, 0);
    }
    if (!surface) return;
    if (surface->pitch != BACK_SURFACE_PITCH) {
        KW_LOG("Pitch is %i", surface->pitch);
        if (surface != screen) {
            UncountedNews mediaLayer;
            SDL_FreeSurface(surface);
        }
        return;
    }
    e.backSurface = surface;
    // The pixel address stays null here: it holds only while the surface is locked, and
    // relockBackSurface sets it anew at each lock.
    e.backBuffer.raw = nullptr;
    e.backBuffer.pixels = nullptr;
    e.backBuffer.width = SCREEN_WIDTH;
    e.backBuffer.height = SCREEN_HEIGHT;
}

void createBuffers(EngineState& e) {
    e.backSurface = nullptr;
    if (theSetup.directXBlit) takeBackSurface(e);
    // Without a usable surface the engine allocates its own pixels. A null backSurface is what
    // presenting, locking and releasing test to tell the two kinds of buffer apart.
    if (!e.backSurface) createPix(e.backBuffer, SCREEN_WIDTH, SCREEN_HEIGHT);
    createPix(e.snapshotBuffer, SCREEN_WIDTH, SCREEN_HEIGHT);
}

Status openFirstArticle(EngineState& e) {
    copyText(e.currentArticlePath, NAME_BUFFER, INDEX_ARTICLE);
    Expected<std::unique_ptr<Article>> article = Article::open(e.currentArticlePath, e.oneColumnMode);
    if (!article.ok()) return article.takeError();
    // Handed to the engine state before setWindow can fail, so that stopEngine deletes the article
    // in that case too.
    e.currentArticle = article->release();
    return e.currentArticle->setWindow(currentPanel().bufferA);
}

Status loadPlasmaMap(EngineState& e) {
    Expected<LockedPath> path = LockedPath::lock("DATA/panels/plasma.gif");
    if (!path.ok()) return path.takeError();
    uint8_t palette[768];
    if (loadGif(path->path(), &e.plasmaMap, palette) == 0) return KW_ERROR("Pix loader error ![GIF]");
    path->release();
    // sortPlasmaMap turns positions in this map into pixel indices of the screen, so both must
    // have the same width and height.
    if (e.plasmaMap.width != e.backBuffer.width || e.plasmaMap.height != e.backBuffer.height)
        return KW_ERROR("Wrong plasma file !");
    return {};
}

// A counting sort of the pixel indices by their plasma byte.
void sortPlasmaMap(EngineState& e) {
    const size_t count = size_t(e.plasmaMap.width) * e.plasmaMap.height;
    const uint8_t* map = e.plasmaMap.pixels;
    int counts[256] = {};
    for (size_t i = 0; i < count; ++i) ++counts[map[i]];
    e.plasmaStart[0] = 0;
    // Running sums give each byte its first place in the order. If bytes 0, 1 and 2 occur 3, 0 and
    // 2 times, the starts are 0, 3, 3 and 5: byte 1 has an empty range. The last entry,
    // plasmaStart[256], is the number of pixels.
    for (int v = 0; v < 256; ++v) e.plasmaStart[v + 1] = e.plasmaStart[v] + counts[v];
    e.plasmaOrder = static_cast<uint32_t*>(KW_MALLOC(int(count * sizeof(uint32_t))));
    // The write positions are a copy because they move on with each pixel placed, while
    // plasmaStart must keep the range limits. The scan runs upwards, so the indices within one
    // byte's range ascend.
    int next[256];
    std::memcpy(next, e.plasmaStart, sizeof next);
    for (size_t i = 0; i < count; ++i) e.plasmaOrder[next[map[i]]++] = uint32_t(i);
}

// The order counts: the first article takes the column mode, and its window from the current
// panel, so the setting and the panels come before it. The plasma map is compared with the back
// buffer, so the buffers must exist by then, and it can be sorted only once its size has been
// accepted.
Status startEngine() {
    EngineState& e = theEngine;
    e.oneColumnMode = theSetup.oneColumn;
    createBuffers(e);
    KW_TRY(startReaderFonts("DATA/configs/fonts.txt"));
    KW_TRY(loadPanelSet());
    KW_TRY(openFirstArticle(e));
    KW_TRY(loadPlasmaMap(e));
    sortPlasmaMap(e);
    KW_TRY(Search::start());
    KW_TRY(Music::start());
    return {};
}

// --- Frames --------------------------------------------------------------------------------

// The music of the opening cover: the external file when the settings name one, else the
// starting tune of the list.
Status startCoverMusic() {
    if (theSetup.externalMsxFile[0] != 0) return Music::play(theSetup.externalMsxFile, 1);
    return Music::select(theSetup.startTune);
}

Status openingCoverFrame(EngineState& e) {
    Expected<bool> over = drawBeginCover(e.backBuffer, startCoverMusic);
    if (!over.ok()) return over.takeError();
    e.cursorSuppressed = 1;
    if (*over) {
        changeMode(ReaderEvent::OPENING_COVER_DONE);
        // The cover's last picture is kept as the source of the dissolve. It is copied before
        // presentFrame, which unlocks a back surface and so ends the right to read its pixels.
        blit(e.backBuffer, 0, 0, e.snapshotBuffer, BLIT_OPAQUE, 1.0f);
        e.dissolvePending = 1;
        KW_TRY(startCoverMusic());
    }
    presentFrame();
    return {};
}

Status closingCoverFrame(EngineState& e) {
    Expected<bool> over = drawEndCover(e.backBuffer);
    if (!over.ok()) return over.takeError();
    if (*over) changeMode(ReaderEvent::CLOSING_COVER_DONE);
    presentFrame();
    return {};
}

// The common start of the two hand-over modes: the panel with the article area's background,
// and a view of that area in the back buffer.
Expected<Pix> handOverView(EngineState& e, Panel& panel) {
    showMouse();
    KW_TRY(e.currentArticle->setWindow(panel.bufferA));
    panel.setMouse(theMouse->x, theMouse->y);
    e.currentArticle->clearHover();
    Pix view;
    KW_TRY(panel.articleView(view, e.backBuffer));
    return view;
}

// The button alone is not enough: the panel must also report its exit action for the position that
// handOverView passed to setMouse in this frame.
int leftButtonOnPanelAction(Panel& panel) {
    return (theMouse->buttons & LEFT_BUTTON) && panel.buttonAction() == ACTION_EXIT;
}

Status effectFrame(EngineState& e) {
    Panel& panel = currentPanel();
    Expected<Pix> view = handOverView(e, panel);
    if (!view.ok()) return view.takeError();
    effectUpdate();
    effectDraw(*view);
    KW_TRY(panel.draw(e.currentArticle, e.backBuffer, 0, 0, 0, 0));
    presentFrame();
    if (leftButtonOnPanelAction(panel)) {
        changeMode(ReaderEvent::EFFECT_STOPPED);
        // Cleared so that the click which left the effect is not found again by code that looks at
        // the buttons later.
        theMouse->buttons &= ~LEFT_BUTTON;
        effectStop();
    }
    // Asked even when the button has just ended the effect, so a waiting back key is used up here
    // too. A second EFFECT_STOPPED then finds the mode MAGAZINE and changes nothing.
    if (theKeyboard->takeBack() != 0) {
        changeMode(ReaderEvent::EFFECT_STOPPED);
        effectStop();
    }
    return {};
}

Status idealFrame(EngineState& e) {
    Panel& panel = currentPanel();
    Expected<Pix> view = handOverView(e, panel);
    if (!view.ok()) return view.takeError();
    KW_TRY(IdealPage::frame(*view));
    // This mode leaves busy at 0, so engineIdle may let the event loop wait. The request for a
    // frame 20 ms from now keeps the page moving without input, at up to about 50 frames a second.
    requestFrameAt(kwTicks() + IDEAL_PAGE_FRAME_MS);
    KW_TRY(panel.draw(e.currentArticle, e.backBuffer, 0, 0, 0, 0));
    presentFrame();
    if (leftButtonOnPanelAction(panel) || IdealPage::finished() != 0) {
        changeMode(ReaderEvent::IDEAL_PAGE_CLOSED);
        theMouse->buttons &= ~LEFT_BUTTON;
        IdealPage::close();
    }
    return {};
}

Expected<bool> lockBackSurfaceForFrame(EngineState& e) {
    if (!e.backSurface) return true;
    return relockBackSurface();
}

Status frameDriver() {
    EngineState& e = theEngine;
    // Cleared for each frame; the modes and presentAnimationPicture set it again while something
    // on screen moves by itself.
    e.busy = 0;
    e.frameEnded = 0;
    if (e.statsStartTicks == 0) {
        e.statsStartTicks = kwTicks();
        e.flipCount = 0;
    }
    Expected<bool> locked = lockBackSurfaceForFrame(e);
    if (!locked.ok()) return locked.takeError();
    // A failed lock is no error: this frame draws nothing, and the next call tries the lock again.
    if (!*locked) return {};
    e.framePresented = 0;
    // While a dissolve is still pending the suppression lasts, so the pointer that the cover kept
    // hidden does not appear before the dissolve has begun.
    if (e.dissolvePending == 0) e.cursorSuppressed = 0;
    // Read once, so a mode change made while drawing takes effect with the next frame and a frame
    // belongs to one mode from start to end.
    const ReaderMode mode = e.reader.mode;
    if (mode == ReaderMode::OPENING_COVER || mode == ReaderMode::CLOSING_COVER) hideMouse();

    switch (mode) {
        case ReaderMode::OPENING_COVER:
            e.busy = 1;
            return openingCoverFrame(e);
        case ReaderMode::CLOSING_COVER:
            e.busy = 1;
            return closingCoverFrame(e);
        case ReaderMode::PICTURE_VIEW:
            pictureViewFrame();
            return {};
        case ReaderMode::EFFECT:
            e.busy = 1;
            return effectFrame(e);
        case ReaderMode::IDEAL_PAGE:
            return idealFrame(e);
        case ReaderMode::MAGAZINE:
            return viewerFrame();
        case ReaderMode::ENDED:
            return {};  // the event loop ends after the frame that ended the cover
    }
    return {};
}

// --- Stop ----------------------------------------------------------------------------------

void logStatistics(const EngineState& e) {
    // Ticks are milliseconds: 250 flips between tick 1000 and tick 6000 are logged as 5 seconds
    // and 50 frames a second. The count includes the single pictures of animations, since
    // presentFrame counts each one shown.
    uint32_t t = kwTicks();
    float seconds = float(t - e.statsStartTicks) * 0.001f;
    KW_LOG("STATS: Beg[%i] End[%i] Sec[%f] Flp[%i] FPS[%f]   ", int(e.statsStartTicks), int(t), double(seconds),
           e.flipCount, double(float(e.flipCount) / seconds));
}

void releaseBackBuffer(EngineState& e) {
    if (!e.backSurface) {
        freePix(e.backBuffer);
        return;
    }
    // A frame that ended early with an error can leave the surface locked, so the lock is given
    // back before the surface is freed.
    if (e.surfaceLocked) SDL_UnlockSurface(e.backSurface);
    // The screen surface itself belongs to the media layer.
    if (e.backSurface != theVideo.screenSurface) {
        UncountedNews mediaLayer;
        SDL_FreeSurface(e.backSurface);
    }
    e.backSurface = nullptr;
    e.surfaceLocked = 0;
    // The pixels belonged to the surface, so the view is only reset; freePix is for the buffer
    // that createPix made.
    e.backBuffer = Pix{};
}

void stopEngine() {
    EngineState& e = theEngine;
    Music::stop();
    Search::stop();
    logStatistics(e);
    delete e.currentArticle;
    e.currentArticle = nullptr;
    freePanelSet();
    effectStop();        // the effect may have been left by the closing cover
    IdealPage::close();  // so may the ideal page
    stopReaderFonts();
    KW_LOG("Kill video BEG");
    releaseBackBuffer(e);
    freePix(e.snapshotBuffer);
    KW_LOG("Kill video END");
    freePix8(e.plasmaMap);
    if (e.plasmaOrder) KW_FREE(e.plasmaOrder);
    e.plasmaOrder = nullptr;
    freeEndCover();
    freeBeginCover();
    freePix(e.picture);
    RecordArena::releaseSpares();  // the record blocks the articles kept for one another
}

}  // namespace

Status engineStart() { return startEngine(); }

// The music's tick comes after the drawing and is left out when the frame returns an error.
Status engineFrame() {
    KW_TRY(frameDriver());
    KW_TRY(Music::tick());
    return {};
}

void engineStop() { stopEngine(); }

// May be called repeatedly: once the closing cover runs or has ended, QUIT leaves the state as it
// is.
void startEndCover() { changeMode(ReaderEvent::QUIT); }

int beginCoverDone() { return theEngine.reader.mode != ReaderMode::OPENING_COVER; }

int magazineRunning() {
    const ReaderState& r = theEngine.reader;
    return !(r.quitPending || r.mode == ReaderMode::CLOSING_COVER);
}

void setDocumentOpener(std::function<void(const char*)> opener) { gDocumentOpener = std::move(opener); }

void openDocument(const char* text) {
    KW_LOG("Execute: [%s]", text);
    if (gDocumentOpener) gDocumentOpener(text);
}

// A waiting scroll command or dissolve counts as work even when the last frame was still, because
// it is the next frame that carries it out.
int engineIdle() { return theEngine.busy == 0 && theEngine.scrollCommand == CMD_IDLE && !theEngine.dissolvePending; }

void presentFrame() {
    EngineState& e = theEngine;
    if (!e.backSurface) {
        presentPix(e.backBuffer, 0, 0);
        ++e.flipCount;
        return;
    }
    // A second call in the same frame does nothing, so a frame whose animation has already shown
    // its picture is neither unlocked nor counted twice.
    if (e.framePresented == 1) return;
    e.framePresented = 1;
    // SDL wants a surface unlocked before it is blitted or flipped. Until relockBackSurface
    // succeeds, backBuffer.pixels must not be used.
    SDL_UnlockSurface(e.backSurface);
    e.surfaceLocked = 0;
    presentSurface(e.backSurface);
    ++e.flipCount;
}

Expected<bool> relockBackSurface() {
    EngineState& e = theEngine;
    if (e.surfaceLocked == 1) return KW_ERROR("Already locked !");
    if (SDL_LockSurface(e.backSurface) < 0) {
        SDL_UnlockSurface(e.backSurface);
        e.frameEnded = 1;
        return false;
    }
    e.surfaceLocked = 1;
    // SDL may place the pixels elsewhere at each lock, so an address kept from an earlier lock
    // cannot be relied on.
    e.backBuffer.pixels = static_cast<uint32_t*>(e.backSurface->pixels);
    // surfaceLocked is already 1 here, so after this error releaseBackBuffer still unlocks the
    // surface.
    if (e.backSurface->pitch != BACK_SURFACE_PITCH) return KW_ERROR("Pitch fucked ?!");
    return true;
}

Expected<bool> presentAnimationPicture() {
    EngineState& e = theEngine;
    e.busy = 1;
    presentFrame();
    if (e.backSurface) {
        Expected<bool> locked = relockBackSurface();
        // On this way out framePresented stays 1, so a later presentFrame in the same frame does
        // not touch the surface that could not be locked.
        if (!locked.ok() || !*locked) return locked;
    }
    // Lets presentFrame show the next picture; with it left at 1, a back surface would show only
    // the first picture of an animation.
    e.framePresented = 0;
    return true;
}
