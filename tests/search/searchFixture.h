// Shared set-up of the search and ideal-page tests: a magazine folder with loose files, scripted
// key states, a Keyboard, a clock the test sets, and a fixed font whose every cell shows its own
// character code as the bit pattern of each of its rows, so drawn text can be read back.
#pragma once
#include <SDL/SDL_keysym.h>

#include <cstdint>
#include <string>

#include "base/clock.h"
#include "base/debug.h"
#include "font/FixedFont.h"
#include "gfx/gfx.h"
#include "input/Keyboard.h"
#include "input/keyState.h"
#include "resfs/ResourceFile.h"
#include "search/IdealPage.h"
#include "search/Search.h"
#include "search/searchIndex.h"
#include "support/TestDir.h"
#include "support/fixturePictures.h"
#include "support/literal.h"

// The search's files: the box at (10, 20), the query at (30, 40), and three listed articles: a's
// title, author and keywords all hold "river"; b's title is an escaped "Hello"; c's title is
// RIVERSIDE, after its keywords and a CR LF line end.
inline void writeMagazine() {
    writeFile("search.txt", "10 20\n\t30   40\n");
    // The box: a red pixel and a transparent one.
    writePng("search.png", 2, 1, {0xFF0000, 0x000000});
    writeFile("search.lst", "DATA/arts/a.art\nDATA/arts/b.art\r\nDATA/arts/c.art\tignored\n");
    writeFile("a.art", "<#TITLE#>The River<#END#>\n<#AUTHOR#>Ann River<#END#> and <#KEYWORDS#>river, delta<#END#>\n");
    writeFile("b.art", "Some text\n<#TITLE#>\\b Hello<#END#><#AUTHOR#>Bob<#END#>\n");
    writeFile("c.art", "<#KEYWORDS#>boats<#END#>\r\n<#TITLE#>RIVERSIDE<#END#>\n");
}

class SearchTest : public InTempDir {
protected:
    static inline uint32_t now = 1000;

    void SetUp() override {
        now = 1000;
        setClock([] { return now; });
        writeFile("data.rs", "");
        useScriptedKeyState(true);
        keyboard = new Keyboard(orFatal(Keyboard::open()));
        theKeyboard = keyboard;
        std::string glyphs(4096, '\0');
        for (int c = 0; c < 256; ++c) glyphs.replace(size_t(c) * 16, 16, 16, char(c));
        writeFile("code.fnt", glyphs);
        fixedFont = new FixedFont;
        orFatal(fixedFont->load("DATA/fonts/code.fnt"));
        createPix(screen, 640, 480);
    }
    void TearDown() override {
        Search::stop();
        freePix(screen);
        delete fixedFont;
        fixedFont = nullptr;
        theKeyboard = nullptr;
        delete keyboard;
        useScriptedKeyState(false);
        ResourceFile::resetForTests();
        setClock(nullptr);
    }

    // The characters drawn by the fixed font in `count` cells from (x, y), y being the text's
    // base line as drawText takes it; an empty cell reads as a space.
    std::string textAt(const Pix& pix, int x, int y, int count) const {
        std::string text;
        for (int i = 0; i < count; ++i) {
            int code = 0;
            for (int k = 0; k < 8; ++k)
                if (pix.pixels[(y - 12) * pix.width + x + 8 * i + k]) code |= 0x80 >> k;
            text += code ? char(code) : ' ';
        }
        return text;
    }

    // Presses a key as the media layer's key-state array sees it.
    static void hold(int sym) { setScriptedKey(sym, 1); }
    static void release(int sym) { setScriptedKey(sym, 0); }

    Keyboard* keyboard = nullptr;
    Pix screen;
};
