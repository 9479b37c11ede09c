// The search box: one frame of typing the query, and on Enter the results article.
#include <SDL/SDL_keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "font/FixedFont.h"
#include "input/Keyboard.h"
#include "input/keyState.h"
#include "search/Search.h"
#include "search/searchIndex.h"

namespace {

constexpr uint32_t QUERY_COLOUR = 0xFF00;

// Typing goes to the query, not the key actions, from the search's start to its Enter.
std::optional<KeyCapture> gKeyCapture;

// The keys that type a character, in the order they are looked at. Each key's symbol is the ASCII
// code of the character it types; there is no key for the percent sign.
constexpr char TYPING_KEYS[] = " !\"#$&'()*+,-./0123456789:;<=>?@[\\]^_`abcdefghijklmnopqrstuvwxyz";
static_assert(sizeof TYPING_KEYS - 1 == 64);

// The character of the first typing key that is down, taken once per press; 0 for none.
char takeTypedKey() {
    const uint8_t* keys = kwKeyState();
    for (const char* k = TYPING_KEYS; *k; ++k) {
        if (keys[uint8_t(*k)]) {
            clearKeyState(uint8_t(*k));
            return *k;
        }
    }
    return 0;
}

}  // namespace

namespace Search {

Status frame(char* articlePath, int& searchMode, Pix& screen) {
    SearchState& s = searchState();
    if (!s.searchActive) {
        clearAllKeyStates();
        s.searchActive = 1;
        gKeyCapture.emplace();
        std::memset(s.query, 0, sizeof s.query);
        s.queryLength = 0;
    }

    char typed = takeTypedKey();
    const uint8_t* keys = kwKeyState();
    // Backspace stays down in the array, so a held Backspace takes one character every frame.
    if (keys[SDLK_BACKSPACE]) {
        s.queryLength = std::max(s.queryLength - 1, 0);
        s.query[s.queryLength] = '\0';
    }
    if (typed) {
        if (keys[SDLK_LSHIFT] || keys[SDLK_RSHIFT])
            if (char shifted = shiftedChar(typed)) typed = shifted;
        if (s.queryLength < QUERY_LIMIT) s.query[s.queryLength++] = typed;
    }
    if (keys[SDLK_RETURN]) {
        s.searchActive = 0;
        searchMode = 0;
        gKeyCapture.reset();
        std::snprintf(articlePath, ARTICLE_NAME_SIZE, "DATA/search/search_%i.art", s.resultCounter);
        s.resultCounter++;
        KW_TRY(writeResultsArticle(articlePath, s.query));
    }

    blit(s.box, s.searchBoxX, s.searchBoxY, screen, BLIT_KEYED, 1.0f);
    if (fixedFont) fixedFont->drawText(s.query, s.queryX, s.queryY, QUERY_COLOUR, screen, /*wholeGlyphsOnly=*/0);
    return {};
}

}  // namespace Search
