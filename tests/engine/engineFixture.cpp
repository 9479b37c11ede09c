/*
 * Runs the engine inside the test process and feeds it input by changing the keyboard and mouse
 * objects directly. Changes take effect with the next frame, so the helpers set state, call frame
 * and then undo it.
 */
#include "engineFixture.h"

#include <cstring>

#include "input/keyState.h"
#include "support/keyEvent.h"

void EngineTest::SetUp() {
    writeFixtureMagazine();
    harness = std::make_unique<EngineHarness>();
    theSetup.scrollFadeTime = 100;
    opened = &documents;
    // The opener is a plain function pointer and can capture nothing, so it reaches this test's
    // list through the static pointer set just before.
    setDocumentOpener([](const char* text) { opened->push_back(text); });
}

void EngineTest::TearDown() {
    harness.reset();
    setDocumentOpener(nullptr);
    opened = nullptr;
}

void EngineTest::setKey(SDLKey sym, bool down) {
    theKeyboard->handleKeyEvent(keyEvent(sym, down));
    setScriptedKey(sym, down ? 1 : 0);
}

void EngineTest::holdKey(SDLKey sym, int framesHeld) {
    setKey(sym, /*down=*/true);
    frames(framesHeld);
    setKey(sym, /*down=*/false);
}

void EngineTest::moveMouse(int x, int y) {
    theMouse->x = x;
    theMouse->y = y;
}

void EngineTest::click(int x, int y, int bit) {
    moveMouse(x, y);
    theMouse->buttons |= bit;
    frame();
    // No frame follows, so the engine meets the release only in the next one.
    theMouse->buttons &= ~bit;
}

bool EngineTest::linkPoint(const std::string& target, int* x, int* y) const {
    const Article& a = article();
    int id = -1;
    // The search does not stop at a match: of several links with the same target, the last one's
    // id is used.
    for (const LinkTarget* l = a.links; l; l = l->next)
        if (target == l->target) id = l->id;
    for (int i = 0; i < a.linkCount; ++i) {
        const LinkBox& box = a.linksTable[i];
        if (box.linkId != id) continue;
        *x = thePanelSet.currentPanel->textX + box.x + box.width / 2;
        *y = thePanelSet.currentPanel->top.height + box.y - a.leftTop + box.height / 2;
        return true;
    }
    return false;
}

void EngineTest::clickLink(const std::string& target) {
    int x = 0;
    int y = 0;
    ASSERT_TRUE(linkPoint(target, &x, &y)) << target;
    moveMouse(x, y);
    frame();  // the pointer is over the link: the frame finds its target
    click(x, y);
}

uint32_t EngineTest::pixel(int x, int y) const {
    const SDL_Surface* s = harness->screen;
    // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels; the mask drops
    // the unused top byte.
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
}
