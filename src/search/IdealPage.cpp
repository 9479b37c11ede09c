/*
 * Runs a small typewriter: start loads the line width and colour, then each frame takes at most
 * one captured key, edits the text and redraws it. All of this works on the one gPage, which start
 * replaces whole, so start must succeed before frame. The cursor sits at the end of a line's text,
 * so typing appends and backspace cuts. F1 only sets the flag that finished reports; giving the
 * keys back takes a call of close.
 */
#include "search/IdealPage.h"

#include <SDL/SDL_keysym.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/Error.h"
#include "base/clock.h"
#include "font/FixedFont.h"
#include "input/Keyboard.h"
#include "input/keyState.h"
#include "resfs/LockedPath.h"
#include "search/searchIndex.h"

namespace {

constexpr int PAGE_LINES = 128;
constexpr int LINE_SIZE = 129;  // 128 characters and the terminator
constexpr int MAX_VISIBLE_LINES = 126;
constexpr int CELL = 8;
constexpr int LINE_HEIGHT = 16;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLINK_MS = 100;
constexpr char TITLE_LINE[] = "                     Artek idealny: (F1 -- Wyjscie)";

// Command keys, by scan code.
constexpr int KEY_BACKSPACE = 14;
constexpr int KEY_ENTER = 28;
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;

// The character each typing key's scan code gives (US layout); 0 for codes that type nothing.
struct ScanCodeTable {
    // Zero-filled, so codes not set below type nothing; code 2 types the digit 1 and code 11 the
    // digit 0.
    char chars[256] = {};
    constexpr ScanCodeTable() {
        chars[57] = ' ';
        const char* digits = "1234567890";
        for (int i = 0; i < 10; ++i) chars[2 + i] = digits[i];
        chars[12] = '-';
        chars[13] = '=';
        const char* top = "qwertyuiop[]";
        for (int i = 0; i < 12; ++i) chars[16 + i] = top[i];
        const char* middle = "asdfghjkl;'`";
        for (int i = 0; i < 12; ++i) chars[30 + i] = middle[i];
        chars[43] = '\\';
        chars[86] = '\\';
        const char* bottom = "zxcvbnm,./";
        for (int i = 0; i < 10; ++i) chars[44 + i] = bottom[i];
    }
};
constexpr ScanCodeTable SCAN_CODES;

struct IdealState {
    int columns = 0;          // characters per line
    uint32_t textColour = 0;  // of the typed text
    int originX = 0;          // x of the text block in the article area
    char pageText[PAGE_LINES][LINE_SIZE] = {};
    int cursorLine = 0;
    int cursorColumn = 0;     // always the end of its line's text
    int visibleLines = 0;     // the last line that shows, from the area's height
    uint32_t startTicks = 0;  // for the cursor's blinking
    int finished = 0;         // F1 was pressed
};
IdealState gPage;
// Typing must not reach the viewer's key actions while the page is up: from a successful start
// to close.
std::optional<KeyCapture> gKeyCapture;

// Moves the cursor to the end of line's text.
void goToLine(int line) {
    gPage.cursorLine = line;
    gPage.cursorColumn = int(std::strlen(gPage.pageText[line]));
}

void typeChar(char c, bool shift) {
    if (shift) {
        char shifted = Search::shiftedChar(c);
        // Characters without a shifted pair come back as 0: letters then go to upper case, and a
        // space stays a space.
        c = shifted ? shifted : char(std::toupper(uint8_t(c)));
    }
    // A full line ignores further typing. Columns are at most 80, so the row's last bytes stay
    // zero and end the string without a terminator being written here.
    if (gPage.cursorColumn >= gPage.columns) return;
    gPage.pageText[gPage.cursorLine][gPage.cursorColumn] = c;
    gPage.cursorColumn++;
}

void backspace() {
    if (gPage.cursorColumn == 0) {
        if (gPage.cursorLine > 0) goToLine(gPage.cursorLine - 1);
        return;
    }
    gPage.cursorColumn--;
    gPage.pageText[gPage.cursorLine][gPage.cursorColumn] = '\0';
}

void draw(Pix& view, uint32_t now) {
    const int x = gPage.originX;
    fixedFont->drawText(TITLE_LINE, x, LINE_HEIGHT, WHITE, view, /*wholeGlyphsOnly=*/0);
    for (int i = 0; i <= gPage.visibleLines; ++i)
        fixedFont->drawText(gPage.pageText[i], x, 3 * LINE_HEIGHT + LINE_HEIGHT * i, gPage.textColour, view, 0);
    // Hidden for the first 100 ms, shown from 100 to 199, and so on; the unsigned difference stays
    // right when the tick count wraps.
    if ((now - gPage.startTicks) / BLINK_MS % 2 == 1)
        fixedFont->drawText("_", x + CELL * gPage.cursorColumn, LINE_HEIGHT * (gPage.cursorLine + 3), WHITE, view, 0);
}

}  // namespace

namespace IdealPage {

Status start(int textX) {
    Expected<LockedPath> path = LockedPath::lock("DATA/configs/iart.cfg");
    if (!path.ok()) return path.takeError();
    FileHandle f = FileHandle::open(path->path(), "rb");
    if (!f) return KW_ERROR("Cannot open Ideal art configuration file !");
    int width = 0;
    unsigned colour = 0;
    int read = std::fscanf(f.get(), "%i %X", &width, &colour);
    f.reset();
    path->release();
    if (read != 2) return KW_ERROR("Syntax error in Ideal art configuration file !");
    // In pixels: 8 to 640 gives 1 to 80 columns of 8, and a width of 100 gives 12.
    if (width < 8 || width > 640) return KW_ERROR("Invalid value in Ideal art configuration file !");

    gPage = IdealState{};
    gPage.originX = textX;
    gPage.columns = width / CELL;
    if (gPage.columns >= PAGE_LINES) return KW_ERROR("Internal error !");
    gPage.textColour = colour;
    gPage.startTicks = kwTicks();
    gKeyCapture.emplace();
    clearAllKeyStates();
    return {};
}

// The text and the F1 flag stay until the next successful start.
void close() { gKeyCapture.reset(); }

Status frame(Pix& view) {
    const uint32_t now = kwTicks();
    const int visible = view.height / LINE_HEIGHT - 4;
    if (visible < 1 || visible > MAX_VISIBLE_LINES) return KW_ERROR("Internal error !");
    gPage.visibleLines = visible;

    const int code = theKeyboard ? theKeyboard->takeCapturedKey() : -1;
    const uint8_t* keys = kwKeyState();
    if (keys[SDLK_F1]) gPage.finished = 1;
    const bool shift = keys[SDLK_LSHIFT] || keys[SDLK_RSHIFT];

    switch (code) {
        case KEY_BACKSPACE:
            backspace();
            break;
        // Enter inserts no line: it moves down as the down key does and stops at the last line
        // shown, as the page does not scroll.
        case KEY_ENTER:
        case KEY_DOWN:
            if (gPage.cursorLine < gPage.visibleLines) goToLine(gPage.cursorLine + 1);
            break;
        case KEY_UP:
            if (gPage.cursorLine > 0) goToLine(gPage.cursorLine - 1);
            break;
        default:
            if (code >= 0 && code < 256 && SCAN_CODES.chars[code]) typeChar(SCAN_CODES.chars[code], shift);
            break;
    }

    // Without a font the key above has still been handled; only the drawing is left out.
    if (fixedFont) draw(view, now);
    return {};
}

int finished() { return gPage.finished; }

}  // namespace IdealPage
