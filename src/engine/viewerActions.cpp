/*
 * Carries out what the reader pressed once the frame is drawn: panel buttons, keys, and the link
 * under the cursor. The link steps read the target from the shared hoverText and pick a handler by
 * its four-character prefix, then take the parameter through extractLinkParam. A handled left
 * press is cleared from the shared mouse state, so one press acts once and later steps do not see
 * it. Panel buttons therefore have to run before links.
 */
#include "engine/viewerActions.h"

#include <cstdio>
#include <cstring>

#include "article/Article.h"
#include "base/debug.h"
#include "engine/EngineState.h"
#include "engine/panelSet.h"
#include "engine/viewer.h"
#include "gfx/pixload.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "music/Music.h"
#include "panel/Panel.h"
#include "search/IdealPage.h"

namespace {

// The buffers and the dissolve flag go in as pointers into the engine state, while the article and
// search mode are values of this moment. Build a new state for each switch.
PanelSwitchState switchState(EngineState& e) {
    PanelSwitchState state;
    state.backBuffer = &e.backBuffer;
    state.snapshotBuffer = &e.snapshotBuffer;
    state.dissolvePending = &e.dissolvePending;
    state.currentArticle = e.currentArticle;
    state.searchMode = e.searchMode;
    return state;
}

// "%i" reading: an optional sign, then decimal, 0x hexadecimal or leading-0 octal digits.
Status panelLink(EngineState& e) {
    e.currentArticle->registerUsedLink(e.hoverText);
    const char* param = extractLinkParam();
    int number = 0;
    // Empty or non-numeric text fails here, before any panel is touched. Trailing text is ignored:
    // "12abc" gives 12, while "010" gives 8.
    if (std::sscanf(param, "%i", &number) != 1) return KW_ERROR("Invalid pVal value !");
    theMouse->buttons &= ~LEFT_BUTTON;
    PanelSwitchState state = switchState(e);
    return selectPanel(number, state);
}

Status musicLink(EngineState& e) {
    e.currentArticle->registerUsedLink(e.hoverText);
    KW_TRY(Music::play(extractLinkParam(), 0));
    theMouse->buttons &= ~LEFT_BUTTON;
    return {};
}

Status executeLink(EngineState& e) {
    e.currentArticle->registerUsedLink(e.hoverText);
    const char* param = extractLinkParam();
    // Two parameters are commands to the reader itself and match only exactly; any other text goes
    // to the document opener.
    if (std::strcmp(param, "SUPERUNKNOWN") == 0) {
        changeMode(ReaderEvent::EFFECT_STARTED);
    } else if (std::strcmp(param, "GREATEST_TEXT_ON_THE_WORLD") == 0) {
        KW_TRY(IdealPage::start(currentPanel().textX));
        changeMode(ReaderEvent::IDEAL_PAGE_OPENED);
    } else {
        openDocument(param);
    }
    theMouse->buttons &= ~LEFT_BUTTON;
    return {};
}

Status pictureLink(EngineState& e) {
    // Returns before the link is recorded or the button cleared, so a button still held can open
    // the picture in a later frame.
    if (e.dissolvePending) return {};
    e.currentArticle->registerUsedLink(e.hoverText);
    copyText(e.pictureName, NAME_BUFFER, extractLinkParam());
    // The previous picture is released first, because the load writes to the same field. The mode
    // changes only after the load has succeeded.
    freePix(e.picture);
    KW_TRY(loadPix(e.pictureName, &e.picture));
    changeMode(ReaderEvent::PICTURE_OPENED);
    theMouse->buttons &= ~LEFT_BUTTON;
    return {};
}

}  // namespace

Status panelButtonActions() {
    EngineState& e = theEngine;
    if (!(theMouse->buttons & LEFT_BUTTON) || e.searchMode != 0) return {};
    ButtonAction action = currentPanel().buttonAction();
    switch (action) {
        case ACTION_EXIT:
            // Exit is passed on as an Escape key press, not carried out here.
            theKeyboard->postEscape();
            break;
        case ACTION_NEXT_TUNE:
            KW_TRY(Music::next());
            break;
        case ACTION_PREVIOUS_TUNE:
            KW_TRY(Music::previous());
            break;
        case ACTION_SILENCE:
            KW_TRY(Music::play("+SILENCE", 0));
            break;
        case ACTION_PLAY_LIST:
            KW_TRY(Music::play("+PLIST", 0));
            break;
        default:
            // The tune buttons are consecutive values, so the difference is the tune's index:
            // ACTION_TUNE_0 + 2 selects 2.
            if (action >= ACTION_TUNE_0 && action <= ACTION_TUNE_3) {
                KW_TRY(Music::select(action - ACTION_TUNE_0));
                break;
            }
            // Leaves the button down, so a press that is no action of this step still reaches
            // linkActions.
            return {};
    }
    theMouse->buttons &= ~LEFT_BUTTON;
    return {};
}

// The tests are independent, so several keys pressed in one frame all act, in this order. Search
// mode does not block them.
Status musicKeysAndSave() {
    Keyboard& k = *theKeyboard;
    if (k.takeSilence()) KW_TRY(Music::play("+SILENCE", 0));
    if (k.takePlayList()) KW_TRY(Music::play("+PLIST", 0));
    if (k.takePrevTune()) KW_TRY(Music::previous());
    if (k.takeNextTune()) KW_TRY(Music::next());
    if (k.takePause()) Music::togglePause();
    if (k.takeSave()) KW_TRY(theEngine.currentArticle->saveAsText(theEngine.exportCounter));
    return {};
}

Status linkActions() {
    EngineState& e = theEngine;
    int left = theMouse->buttons & LEFT_BUTTON;
    // Enter is taken only when the left button is up. It may be one that followArticleLink posted
    // back earlier in the frame.
    int enter = left ? 0 : theKeyboard->takeEnter();
    if (!(left || enter) || e.searchMode != 0) return {};
    const char* target = e.hoverText;
    if (std::strncmp(target, "PAN:", 4) == 0) return panelLink(e);
    if (std::strncmp(target, "MSX:", 4) == 0) return musicLink(e);
    if (std::strncmp(target, "EXE:", 4) == 0) return executeLink(e);
    if (std::strncmp(target, "PIX:", 4) == 0) return pictureLink(e);
    // Any other target does nothing, and the button stays as it is.
    return {};
}

Status panelKey() {
    if (!theKeyboard->takePanel()) return {};
    PanelSwitchState state = switchState(theEngine);
    return nextPanel(state);
}
