// One frame of the article viewer, in its fixed order of steps, and the navigation between
// articles.
#include "engine/viewer.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "article/Article.h"
#include "base/debug.h"
#include "engine/EngineState.h"
#include "engine/panelSet.h"
#include "engine/viewerActions.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "panel/Panel.h"
#include "search/Search.h"

namespace {

// Yields the masked bit, not 1, so callers use it only as a truth value. Steps clear this bit once
// they have acted on a press, and later steps of the same frame then see no press.
int leftHeld() { return theMouse->buttons & LEFT_BUTTON; }

// Clears the hover text first, so a target from the last frame cannot be followed in this one.
Status beginFrame(EngineState& e) {
    e.hoverText[0] = 0;
    KW_TRY(e.currentArticle->pixScrollUpdate());
    return e.currentArticle->setWindow(currentPanel().bufferA);
}

// A scroll request of the panel's scrollbar becomes the next command when the view must move.
void takeScrollRequest(EngineState& e) {
    Panel& panel = currentPanel();
    if (!panel.scrollRequested()) return;
    float fraction = panel.requestedFraction();
    panel.clearScrollRequest();
    // A result of 0 leaves the command chosen in the last frame in place. Otherwise the request
    // replaces it, and runScrollCommand carries it out in this same frame.
    if (e.currentArticle->scrollToFraction(fraction) != 0) e.scrollCommand = CMD_SCROLL_TO;
}

// Must follow runScrollCommand: composeFrame clears the article's hover before it draws, so an
// earlier read would give a target from the previous picture.
void takeHoveredTarget(EngineState& e) {
    const char* target = e.currentArticle->hoveredTarget();
    copyText(e.hoverText, TARGET_BUFFER, target);
}

// The next frame's command; each matching input overwrites the choice, so a later line wins.
void chooseNextCommand(EngineState& e) {
    Keyboard& k = *theKeyboard;
    ScrollCommand command = CMD_IDLE;
    int lineScroll = e.currentArticle->lineScroll;
    int wheel = wheelStep();
    clearWheel();
    // A wheel step of -1 moves a line in an article with lineScroll set and a page in one without
    // it. Values other than -1 and 1 choose nothing.
    if (wheel == -1) command = lineScroll ? CMD_LINE_DOWN : CMD_PAGE_DOWN;
    if (wheel == 1) command = lineScroll ? CMD_LINE_UP : CMD_PAGE_UP;
    if (k.isDownHeld()) command = CMD_LINE_DOWN;
    if (k.isUpHeld()) command = CMD_LINE_UP;
    // The single | calls both take functions even when the first one succeeds, so two keys pressed
    // together give one page move and neither stays queued for the next frame.
    if (k.takeRight() | k.takePageDown()) command = CMD_PAGE_DOWN;
    if (k.takeLeft() | k.takePageUp()) command = CMD_PAGE_UP;
    if (k.isHomeHeld()) command = CMD_HOME;
    if (k.isEndHeld()) command = CMD_END;
    if (k.takeNextLink()) command = CMD_NEXT_LINK;
    if (k.takePrevLink()) command = CMD_PREV_LINK;
    // Checked last, so a held panel button beats the wheel and the keys. Line actions leave the
    // button down and repeat in each frame; page actions clear it, which gives one page per press.
    if (leftHeld()) {
        switch (currentPanel().buttonAction()) {
            case ACTION_LINE_UP:
                command = CMD_LINE_UP;
                break;
            case ACTION_LINE_DOWN:
                command = CMD_LINE_DOWN;
                break;
            case ACTION_PAGE_UP:
                command = CMD_PAGE_UP;
                theMouse->buttons &= ~LEFT_BUTTON;
                break;
            case ACTION_PAGE_DOWN:
                command = CMD_PAGE_DOWN;
                theMouse->buttons &= ~LEFT_BUTTON;
                break;
            default:
                break;
        }
    }
    e.scrollCommand = command;
}

// 1 -> 2 -> 4 -> 3 -> 5 -> 1: cut, dissolve, cross-fade, slide, page turn.
void cycleStyle(EngineState& e) {
    if (!theKeyboard->takeStyle()) return;
    static const TransitionStyle NEXT_STYLE[6] = {STYLE_CUT /* unused */, STYLE_DISSOLVE, STYLE_CROSSFADE,
                                                  STYLE_PAGETURN,         STYLE_SLIDE,    STYLE_CUT};
    // The range test keeps the index inside the table: a style outside 1 to 5 goes back to the
    // cut.
    e.transitionStyle = e.transitionStyle >= 1 && e.transitionStyle <= 5 ? NEXT_STYLE[e.transitionStyle] : STYLE_CUT;
}

Status backStep(EngineState& e) {
    int byButton = 0;
    int trigger = 0;
    // The branches are exclusive, so with the right button down the back key is not taken. Only
    // the panel's button sets byButton, because goBack clears the right button itself.
    if (theMouse->buttons & RIGHT_BUTTON)
        trigger = 1;
    else if (theKeyboard->takeBack())
        trigger = 1;
    else if (leftHeld() && currentPanel().buttonAction() == ACTION_BACK)
        trigger = byButton = 1;
    // Search mode or an empty history drops the request. The depth must be checked here, since
    // goBack deletes the article on screen before it pops.
    if (!trigger || e.searchMode != 0 || e.history.depth <= 0) return {};
    if (byButton) theMouse->buttons &= ~LEFT_BUTTON;
    return goBack();
}

bool isCurrent(const EngineState& e, const char* name) { return std::strcmp(e.currentArticlePath, name) == 0; }

bool buttonHeld(ButtonAction action) { return leftHeld() && currentPanel().buttonAction() == action; }

Status fixedArticles(EngineState& e) {
    // The key is taken before the search mode is looked at, so a press during a search is used up
    // and does not open the article afterwards.
    int help = theKeyboard->takeHelp() || buttonHeld(ACTION_HELP);
    if (help && e.searchMode == 0 && !isCurrent(e, HELP_ARTICLE)) KW_TRY(openArticle(HELP_ARTICLE, OPEN_FIXED));
    // An article change can end the frame without an error. Stopping here keeps a second article
    // from being opened on top of the first.
    if (e.frameEnded) return {};
    if (buttonHeld(ACTION_MENU) && e.searchMode == 0 && !isCurrent(e, MENU_ARTICLE))
        KW_TRY(openArticle(MENU_ARTICLE, OPEN_FIXED));
    if (e.frameEnded) return {};
    int index = theKeyboard->takeIndex() || buttonHeld(ACTION_INDEX);
    if (index && e.searchMode == 0 && !isCurrent(e, INDEX_ARTICLE)) {
        // The depth is reset after the open because openArticle pushes the article being left;
        // resetting it first would leave that one entry on the history.
        KW_TRY(openArticle(INDEX_ARTICLE, OPEN_FIXED));
        e.history.depth = 0;  // back does nothing from the index
    }
    return {};
}

// Enter that finds no article link is put back for the other link kinds.
Status followArticleLink(EngineState& e) {
    int enter = theKeyboard->takeEnter();
    if (!(leftHeld() || enter) || e.searchMode != 0) return {};
    bool candidate = std::strncmp(e.hoverText, "ART:", 4) == 0;
    // A link to the article already on screen is no candidate. With "ART:foo:ALT:bar" the
    // parameter is "foo", and that is compared with the current path.
    if (candidate) candidate = std::strcmp(extractLinkParam(), e.currentArticlePath) != 0;
    if (!candidate) {
        if (enter) theKeyboard->postEnter();
        return {};
    }
    char target[TARGET_BUFFER];
    // openArticle empties hoverText before it records the visited link, so the whole target needs
    // its own copy. The name lives in linkParam and is not affected.
    std::memcpy(target, e.hoverText, TARGET_BUFFER);
    KW_TRY(openArticle(extractLinkParam(), OPEN_LINK, target));
    e.hoverText[0] = 0;
    return {};
}

Status openSearchResult(EngineState& e) {
    if (e.pendingArticle[0] == 0) return {};
    KW_TRY(openArticle(e.pendingArticle, OPEN_SEARCH_RESULT));
    // Cleared only after the open succeeded and copied the name; until then openArticle still
    // reads it from this buffer.
    std::memset(e.pendingArticle, 0, NAME_BUFFER);
    return {};
}

// The article on screen goes; its position is where the cross-fade's bars start from.
float dropArticle(EngineState& e) {
    // The position must be read before the delete. Afterwards currentArticle stays null until
    // bringInArticle sets it, so no step in between may draw or use the article.
    float position = e.currentArticle->position();
    delete e.currentArticle;
    e.currentArticle = nullptr;
    return position;
}

// The article named by currentArticlePath comes in, scrolled as `restored` left it (if given), and
// the screen cross-fades to it.
Status bringInArticle(EngineState& e, float oldPosition, const ArticleStackEntry* restored = nullptr) {
    // Reads the path and the column mode from the engine state, so callers set both before they
    // call.
    Expected<std::unique_ptr<Article>> article = Article::open(e.currentArticlePath, e.oneColumnMode);
    if (!article.ok()) return article.takeError();
    // Ownership passes to the raw pointer in the engine state; dropArticle is what deletes it.
    e.currentArticle = article->release();
    // Set before composing, so that bufferB and the final position of the progress bar both show
    // the restored place.
    if (restored) e.currentArticle->setScroll(restored->scrollA, restored->scrollB);
    KW_TRY(composeFrame(LINK_KEEP, FrameTarget::AREA_B));
    return articleCrossFade(oldPosition);
}

// Reloads the article in the other column mode, when it carries settings for it; nothing is
// pushed on the history.
Status reloadArticle(EngineState& e) {
    e.hoverText[0] = 0;
    // The old article goes into bufferA while it still exists; bringInArticle draws the new one
    // into bufferB and fades between the two.
    KW_TRY(composeFrame(LINK_KEEP, FrameTarget::AREA_A));
    float oldPosition = dropArticle(e);
    e.selectedLink = 0;
    e.freeScrolled = 0;
    return bringInArticle(e, oldPosition);
}

Status oneColumnToggle(EngineState& e) {
    if (!theKeyboard->takeOneColumn() || e.searchMode != 0) return {};
    // Flipped before the reload, which opens the article in the new mode. Without manualOverload
    // the flag still changes and applies to the next article opened.
    e.oneColumnMode = !e.oneColumnMode;
    if (e.currentArticle->manualOverload) return reloadArticle(e);
    return {};
}

Status searchStep(EngineState& e) {
    if (theKeyboard->takeSearch() && e.searchMode == 0) e.searchMode = 1;
    if (e.searchMode == 1) {
        e.busy = 1;
        // A name left in pendingArticle is opened in the next frame, because openSearchResult runs
        // before this step.
        KW_TRY(Search::frame(e.pendingArticle, e.searchMode, e.backBuffer));
    }
    return {};
}

}  // namespace

// The order matters: the scroll command draws the picture, the hovered target is read from it, and
// the navigation steps then act on that target. The command chosen here runs in the next frame.
Status viewerFrame() {
    EngineState& e = theEngine;
    KW_TRY(beginFrame(e));
    watchMouse();
    takeScrollRequest(e);
    KW_TRY(runScrollCommand());
    if (e.frameEnded) return {};
    takeHoveredTarget(e);
    chooseNextCommand(e);
    cycleStyle(e);
    KW_TRY(backStep(e));
    if (e.frameEnded) return {};
    KW_TRY(fixedArticles(e));
    if (e.frameEnded) return {};
    KW_TRY(followArticleLink(e));
    if (e.frameEnded) return {};
    KW_TRY(openSearchResult(e));
    if (e.frameEnded) return {};
    KW_TRY(oneColumnToggle(e));
    if (e.frameEnded) return {};
    KW_TRY(searchStep(e));
    // Runs after the drawing because it dissolves to the finished frame. A switch requested by the
    // steps below therefore waits for the next frame.
    if (e.dissolvePending) KW_TRY(panelDissolve());
    if (e.frameEnded) return {};
    KW_TRY(panelButtonActions());
    KW_TRY(musicKeysAndSave());
    KW_TRY(linkActions());
    KW_TRY(panelKey());
    if (e.reader.mode == ReaderMode::PICTURE_VIEW && e.dissolvePending == 0)
        blit(e.backBuffer, 0, 0, e.snapshotBuffer, BLIT_OPAQUE, 1.0f);
    presentFrame();
    return {};
}

// Neither name nor visitedTarget may point into hoverText, which is emptied first. Scroll, used
// link and settings are taken from the old article before it is deleted.
Status openArticle(const char* name, OpenKind kind, const char* visitedTarget) {
    EngineState& e = theEngine;
    e.hoverText[0] = 0;
    if (kind != OPEN_SEARCH_RESULT) theMouse->buttons &= ~LEFT_BUTTON;
    KW_TRY(composeFrame(LINK_KEEP, FrameTarget::AREA_A));
    ArticleStackEntry entry;
    e.currentArticle->getScroll(&entry.scrollA, &entry.scrollB);
    if (kind == OPEN_LINK) e.currentArticle->registerUsedLink(visitedTarget);
    entry.oneColumn = e.oneColumnMode;
    entry.selectedLink = e.selectedLink;
    entry.freeScrolled = e.freeScrolled;
    std::memcpy(entry.path, e.currentArticlePath, NAME_BUFFER);
    // Pushed before the old article is dropped, so a full history returns its error with that
    // article still in place.
    KW_TRY(e.history.push(entry));
    float oldPosition = dropArticle(e);
    copyText(e.currentArticlePath, NAME_BUFFER, name);
    e.selectedLink = 0;
    e.freeScrolled = 0;
    return bringInArticle(e, oldPosition);
}

// Restores the column mode and path before the article is opened, and the scroll pair after it.
// Callers make sure the history is not empty.
Status goBack() {
    EngineState& e = theEngine;
    e.hoverText[0] = 0;
    theMouse->buttons &= ~RIGHT_BUTTON;
    KW_TRY(composeFrame(LINK_KEEP, FrameTarget::AREA_A));
    float oldPosition = dropArticle(e);
    Expected<ArticleStackEntry> popped = e.history.pop();
    if (!popped.ok()) return popped.takeError();
    const ArticleStackEntry& entry = *popped;
    e.oneColumnMode = entry.oneColumn;
    e.selectedLink = entry.selectedLink;
    e.freeScrolled = entry.freeScrolled;
    std::memcpy(e.currentArticlePath, entry.path, NAME_BUFFER);
    return bringInArticle(e, oldPosition, &entry);
}

const char* extractLinkParam() {
    EngineState& e = theEngine;
    char* param = e.linkParam;
    // The buffer is zero-filled past the text, so a target shorter than its prefix gives "".
    copyText(param, TARGET_BUFFER, e.hoverText);
    // Cuts only the copy, so hoverText keeps the whole target for registerUsedLink. "PAN:2:ALT:x"
    // becomes "PAN:2", and skipping four characters returns "2".
    if (char* alt = std::strstr(param, ":ALT:")) *alt = 0;
    // The pointer leads into the shared linkParam buffer, so the next call overwrites the result.
    return param + 4;
}
