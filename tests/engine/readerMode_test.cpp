// The reader's mode: every event from every mode, and the runs of the engine that walk them.
#include <gtest/gtest.h>

#include "engine/readerMode.h"
#include "engineFixture.h"

namespace {

using M = ReaderMode;
using E = ReaderEvent;

// Checks the reader's modes twice: first as a pure function from state and event to the next
// state, then in a running engine with a hand-moved clock. The magazine is the hub: picture view,
// ideal page and effect open from it and return to it. A quit leads to the closing cover and then
// the end, but during the opening cover it is only remembered in the state until that cover is
// over.
ReaderState in(ReaderMode mode, bool quitPending = false) { return ReaderState{mode, quitPending}; }

}  // namespace

TEST(ReaderModeTest, EachEventMovesOnlyTheModesItBelongsTo) {
    struct Case {
        const char* what;
        ReaderState from;
        ReaderEvent event;
        ReaderState to;
    };
    // Each case starts from its own state, so their order does not matter. An event that does not
    // belong to the mode must return the state unchanged. Once the waiting quit has started the
    // closing cover, the expected state no longer has it pending.
    const Case cases[] = {
        {"the opening cover ends into the magazine", in(M::OPENING_COVER), E::OPENING_COVER_DONE, in(M::MAGAZINE)},
        {"a quit during the opening cover waits for its end", in(M::OPENING_COVER), E::QUIT,
         in(M::OPENING_COVER, true)},
        {"a second quit there changes nothing", in(M::OPENING_COVER, true), E::QUIT, in(M::OPENING_COVER, true)},
        {"the waiting quit starts the closing cover", in(M::OPENING_COVER, true), E::OPENING_COVER_DONE,
         in(M::CLOSING_COVER)},
        {"no link works under the opening cover", in(M::OPENING_COVER), E::PICTURE_OPENED, in(M::OPENING_COVER)},
        {"a picture link", in(M::MAGAZINE), E::PICTURE_OPENED, in(M::PICTURE_VIEW)},
        {"the picture is left", in(M::PICTURE_VIEW), E::PICTURE_CLOSED, in(M::MAGAZINE)},
        {"the ideal page link", in(M::MAGAZINE), E::IDEAL_PAGE_OPENED, in(M::IDEAL_PAGE)},
        {"the ideal page is left", in(M::IDEAL_PAGE), E::IDEAL_PAGE_CLOSED, in(M::MAGAZINE)},
        {"the effect link", in(M::MAGAZINE), E::EFFECT_STARTED, in(M::EFFECT)},
        {"the effect is left", in(M::EFFECT), E::EFFECT_STOPPED, in(M::MAGAZINE)},
        {"leaving a mode the reader is not in", in(M::EFFECT), E::PICTURE_CLOSED, in(M::EFFECT)},
        {"no second mode over the picture view", in(M::PICTURE_VIEW), E::EFFECT_STARTED, in(M::PICTURE_VIEW)},
        {"a quit in the magazine", in(M::MAGAZINE), E::QUIT, in(M::CLOSING_COVER)},
        {"a quit in the picture view", in(M::PICTURE_VIEW), E::QUIT, in(M::CLOSING_COVER)},
        {"a quit on the ideal page", in(M::IDEAL_PAGE), E::QUIT, in(M::CLOSING_COVER)},
        {"a quit in the effect", in(M::EFFECT), E::QUIT, in(M::CLOSING_COVER)},
        {"a quit under the closing cover", in(M::CLOSING_COVER), E::QUIT, in(M::CLOSING_COVER)},
        {"the closing cover takes no link", in(M::CLOSING_COVER), E::PICTURE_OPENED, in(M::CLOSING_COVER)},
        {"the closing cover ends", in(M::CLOSING_COVER), E::CLOSING_COVER_DONE, in(M::ENDED)},
        {"the end is the end", in(M::ENDED), E::QUIT, in(M::ENDED)},
        {"nothing opens after the end", in(M::ENDED), E::EFFECT_STARTED, in(M::ENDED)},
        {"the closing cover's end means nothing before it", in(M::MAGAZINE), E::CLOSING_COVER_DONE, in(M::MAGAZINE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nextReaderState(c.from, c.event), c.to);
    }
}

// The answer depends on the pending flag as well as on the mode: an opening cover counts only once
// a quit is waiting behind it.
TEST(ReaderModeTest, AClosingCoverIsAskedFromTheFirstQuitOn) {
    EXPECT_FALSE(closingCoverAsked(in(M::OPENING_COVER)));
    EXPECT_FALSE(closingCoverAsked(in(M::PICTURE_VIEW)));
    EXPECT_TRUE(closingCoverAsked(in(M::OPENING_COVER, true)));
    EXPECT_TRUE(closingCoverAsked(in(M::CLOSING_COVER)));
    EXPECT_TRUE(closingCoverAsked(in(M::ENDED)));
}

namespace {
// A suite of its own, because GoogleTest does not let plain TEST cases and TEST_F cases share one
// suite name.
class ReaderModeRunTest : public EngineTest {};
}  // namespace

TEST_F(ReaderModeRunTest, AQuitDuringTheOpeningCoverShowsTheWholeCoverThenTheClosingOne) {
    start();
    // Frames no longer move the clock, so the times below are exact to the millisecond.
    step = 0;
    frame();
    startEndCover();
    // One millisecond short of the cover's 4000, so the quit must not have cut it short.
    now += 3999;
    frame();
    EXPECT_EQ(theEngine.reader.mode, ReaderMode::OPENING_COVER);
    EXPECT_EQ(pixel(320, 240), 0x0000ffu);  // still the opening cover
    now += 1;
    frame();
    EXPECT_EQ(theEngine.reader.mode, ReaderMode::CLOSING_COVER);
    EXPECT_EQ(magazineRunning(), 0);
    // Longer than the closing cover lasts. If its clock ran from the mode change instead of its
    // first frame, the cover would be over before it was seen.
    now += 11000;
    frame();  // the closing cover loads and starts its clock
    // The cover still shows at exactly 10000 ms after its first frame; the end comes one
    // millisecond later and is passed on as an escape key press.
    now += 10001;
    frame();
    EXPECT_EQ(theEngine.reader.mode, ReaderMode::ENDED);
    EXPECT_EQ(theKeyboard->takeEscape(), 1);
}
