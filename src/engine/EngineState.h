// The engine-wide state: the drawing buffers and the rules of presenting them, the article on
// screen with its path and column mode, the modes a frame can be in, and the viewer's own state
// (scroll command, transition style, link cursor, history, picture view).
#pragma once
#include <cstdint>
#include <cstring>

#include "base/Error.h"
#include "engine/ArticleStack.h"
#include "engine/readerMode.h"
#include "gfx/gfx.h"

struct SDL_Surface;
class Article;

enum ScrollCommand : int {
    CMD_IDLE = 1,
    CMD_LINE_DOWN = 2,
    CMD_LINE_UP = 3,
    CMD_PAGE_DOWN = 4,
    CMD_PAGE_UP = 5,
    CMD_NEXT_LINK = 6,
    CMD_PREV_LINK = 7,
    CMD_HOME = 8,
    CMD_END = 9,
    CMD_SCROLL_TO = 10,
};

enum TransitionStyle : int {
    STYLE_CUT = 1,
    STYLE_DISSOLVE = 2,
    STYLE_SLIDE = 3,
    STYLE_CROSSFADE = 4,
    STYLE_PAGETURN = 5,
};

// Where a composed frame puts the keyboard link cursor.
enum LinkMode : int { LINK_FIRST = 2, LINK_LAST = 3, LINK_KEEP = 4 };

constexpr int NAME_BUFFER = 1024;  // DATA/ names: at most 1023 characters
static_assert(sizeof ArticleStackEntry::path == NAME_BUFFER, "the history keeps whole names");
constexpr int TARGET_BUFFER = 4096;  // link targets: at most 4095 characters

// Copies at most size - 1 characters of src into dst and zero-fills the rest of dst.
inline void copyText(char* dst, size_t size, const char* src) {
    size_t n = src ? strnlen(src, size - 1) : 0;
    if (n > 0) std::memcpy(dst, src, n);  // memcpy may not be handed a null source, even for 0 bytes
    std::memset(dst + n, 0, size - n);
}

extern const char* const INDEX_ARTICLE;
extern const char* const HELP_ARTICLE;
extern const char* const MENU_ARTICLE;

struct EngineState {
    // Drawing buffers.
    Pix backBuffer;                      // every frame is drawn here; a view of backSurface when there is one
    SDL_Surface* backSurface = nullptr;  // the locked 32-bit video surface behind backBuffer, or null
    int surfaceLocked = 0;
    int framePresented = 0;  // backSurface was shown already in this frame
    Pix snapshotBuffer;      // an earlier screen: dissolve source, picture-view background
    Pix8 plasmaMap;          // the dissolve order, one byte a pixel
    // The pixels of the plasma map sorted by their byte: those of byte v are
    // plasmaOrder[plasmaStart[v]] up to plasmaOrder[plasmaStart[v + 1]]. A dissolve picture then
    // touches only the pixels that its threshold adds.
    uint32_t* plasmaOrder = nullptr;
    int plasmaStart[257] = {};

    // The article on screen.
    Article* currentArticle = nullptr;
    char currentArticlePath[NAME_BUFFER] = {};
    int oneColumnMode = 0;  // the layout articles opened from now on get

    // Statistics.
    uint32_t statsStartTicks = 0;
    int flipCount = 0;

    // Modes.
    ReaderState reader;                     // the screen a frame draws: cover, magazine, picture view, ...
    int dissolvePending = 0;                // the next drawn frame dissolves in from snapshotBuffer
    int cursorSuppressed = 0;               // mouse movement must not show the pointer this frame
    int searchMode = 0;                     // the search panel is active (within the magazine)
    char pendingArticle[NAME_BUFFER] = {};  // the search's results article, to be opened
    int frameEnded = 0;                     // a relock failed: the rest of this frame is skipped

    // Viewer.
    ScrollCommand scrollCommand = CMD_IDLE;  // carried out at the start of the next viewer frame
    TransitionStyle transitionStyle = STYLE_DISSOLVE;
    char hoverText[TARGET_BUFFER] = {};  // target under the pointer or the link cursor
    char linkParam[TARGET_BUFFER] = {};
    int exportCounter = 0;
    ArticleStack history;

    // Link cursor and mouse watch.
    int selectedLink = 0;
    int linkCursorReset = 0;
    int mouseActive = 1;
    int lastMouseX = -1;
    int lastMouseY = -1;
    uint32_t lastMouseMove = 0;
    int freeScrolled = 0;  // moved by lines since the last page transition
    int scrollbarDragEnabled = 0;

    // Picture view.
    Pix picture;
    char pictureName[NAME_BUFFER] = {};
    uint32_t pictureStart = 0;  // 0 while the view is off or has not drawn yet

    // What the event loop asks of the last frame (see engineIdle).
    int busy = 0;
};

// The one engine of the running program; tests reset it (theEngine = EngineState{}) between runs.
extern EngineState theEngine;

// Shows backBuffer once (with a backSurface: unlocks and shows it unless this frame already did).
void presentFrame();
// Moves theEngine.reader on by one event.
inline void changeMode(ReaderEvent event) { theEngine.reader = nextReaderState(theEngine.reader, event); }

// Locks backSurface again after a presentFrame inside an animation; false when the lock failed
// (the surface is then unlocked and theEngine.frameEnded set). The error "Already locked !" when
// still locked, "Pitch fucked ?!" when the pitch is no longer 2560.
Expected<bool> relockBackSurface();
// One picture of an animation is done: present, relock, ready for the next. False when the
// animation must end (a failed relock); the errors of relockBackSurface.
Expected<bool> presentAnimationPicture();
