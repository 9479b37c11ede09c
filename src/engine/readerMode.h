// The reader's mode: which of its screens a frame draws, and the one function that moves it on.
// A quit asked for while the opening cover shows is kept until the cover is over; the closing
// cover then follows at once.
#pragma once

enum class ReaderMode {
    OPENING_COVER,  // the first screen, four seconds long
    MAGAZINE,       // the article viewer
    PICTURE_VIEW,   // a PIX: link's picture over the darkened screen
    IDEAL_PAGE,     // the ideal-article page in the article area
    EFFECT,         // the plasma effect in the article area
    CLOSING_COVER,  // after the first quit request
    ENDED,          // the closing cover is over: the program ends after this frame
};

enum class ReaderEvent {
    OPENING_COVER_DONE,
    PICTURE_OPENED,
    PICTURE_CLOSED,
    IDEAL_PAGE_OPENED,
    IDEAL_PAGE_CLOSED,
    EFFECT_STARTED,
    EFFECT_STOPPED,
    QUIT,  // the first quit request starts the closing cover
    CLOSING_COVER_DONE,
};

struct ReaderState {
    ReaderMode mode = ReaderMode::OPENING_COVER;
    bool quitPending = false;  // a quit came during the opening cover

    bool operator==(const ReaderState&) const = default;
};

// The state after `event`; an event that does not apply to the mode leaves the state as it is.
ReaderState nextReaderState(ReaderState state, ReaderEvent event);

// True once a quit request started (or is waiting to start) the closing cover.
inline bool closingCoverAsked(const ReaderState& s) {
    return s.quitPending || s.mode == ReaderMode::CLOSING_COVER || s.mode == ReaderMode::ENDED;
}
