/*
 * Works out the next state on a copy of the present one, which the caller then stores. Each event
 * is checked against the modes it applies to, so a late or repeated event gives the state back
 * unchanged. The picture view, the ideal page and the effect open only from the magazine and close
 * back to it.
 */
#include "engine/readerMode.h"

ReaderState nextReaderState(ReaderState state, ReaderEvent event) {
    const ReaderMode mode = state.mode;
    const bool inMagazine = mode == ReaderMode::MAGAZINE;
    switch (event) {
        case ReaderEvent::OPENING_COVER_DONE:
            if (mode != ReaderMode::OPENING_COVER) break;
            // A quit kept during the cover skips the magazine. The flag is cleared afterwards
            // because the mode itself now tells of the quit.
            state.mode = state.quitPending ? ReaderMode::CLOSING_COVER : ReaderMode::MAGAZINE;
            state.quitPending = false;
            break;
        case ReaderEvent::PICTURE_OPENED:
            if (inMagazine) state.mode = ReaderMode::PICTURE_VIEW;
            break;
        case ReaderEvent::IDEAL_PAGE_OPENED:
            if (inMagazine) state.mode = ReaderMode::IDEAL_PAGE;
            break;
        case ReaderEvent::EFFECT_STARTED:
            if (inMagazine) state.mode = ReaderMode::EFFECT;
            break;
        case ReaderEvent::PICTURE_CLOSED:
            if (mode == ReaderMode::PICTURE_VIEW) state.mode = ReaderMode::MAGAZINE;
            break;
        case ReaderEvent::IDEAL_PAGE_CLOSED:
            if (mode == ReaderMode::IDEAL_PAGE) state.mode = ReaderMode::MAGAZINE;
            break;
        case ReaderEvent::EFFECT_STOPPED:
            if (mode == ReaderMode::EFFECT) state.mode = ReaderMode::MAGAZINE;
            break;
        case ReaderEvent::QUIT:
            if (mode == ReaderMode::OPENING_COVER)
                state.quitPending = true;
            else if (mode != ReaderMode::CLOSING_COVER && mode != ReaderMode::ENDED)
                state.mode = ReaderMode::CLOSING_COVER;
            break;
        case ReaderEvent::CLOSING_COVER_DONE:
            if (mode == ReaderMode::CLOSING_COVER) state.mode = ReaderMode::ENDED;
            break;
    }
    return state;
}
