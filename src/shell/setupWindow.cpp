// The setup form in a window of its own, driven by mouse and keyboard (Tab, arrows, Space,
// Enter, Escape). The form's meaning lives in SetupForm; this file only shows and feeds it.
#include <algorithm>
#include <string>
#include <vector>

#include "base/debug.h"
#include "base/newCount.h"
#include "shell/FileChooser.h"
#include "shell/SetupForm.h"
#include "shell/formDraw.h"
#include "shell/formWindow.h"
#include "shell/setupLogo.h"

namespace {

using namespace formColour;

// Dialog units to pixels: the logo's rectangle maps onto exactly its 320 x 200 pixels.
int px(int dlu) { return (dlu * SETUP_LOGO_W + LOGO_W / 2) / LOGO_W; }
// Half the divisor is added before dividing, so the result is rounded to the nearest pixel instead
// of cut off.
int py(int dlu) { return (dlu * SETUP_LOGO_H + LOGO_H / 2) / LOGO_H; }

// Drawing, hit testing and setupControlPixels all convert through here, so a click lands on what
// is shown.
FormRect rectOf(const FormControl& c) { return {px(c.x), py(c.y), px(c.w), py(c.h)}; }

const int WINDOW_WIDTH = px(SETUP_FORM_W), WINDOW_HEIGHT = py(SETUP_FORM_H);

// Group frames and labels are left out, so neither a click nor Tab can reach them.
bool takesFocus(const FormControl& c) {
    return c.kind == FORM_RADIO || c.kind == FORM_CHECK || c.kind == FORM_NUMBER || c.kind == FORM_TEXT ||
           c.kind == FORM_BUTTON;
}

bool isEdit(const FormControl& c) { return c.kind == FORM_NUMBER || c.kind == FORM_TEXT; }

// Feeds SDL events to the form and draws the form's state. The form holds the texts and check
// marks; this struct adds only what the window needs, such as focus and carets, so each draw asks
// the form afresh. It borrows both the form and the screen, which must outlive it.
struct SetupWindow {
    SetupForm& form;
    SDL_Surface* screen;
    FormCanvas canvas{WINDOW_WIDTH, WINDOW_HEIGHT};
    FormCanvas logo{SETUP_LOGO_W, SETUP_LOGO_H};
    int focus = 0;     // index into setupControls
    // -1 when there is none, also after a press beside all controls.
    int pressed = -1;  // control under a left press not yet released
    // One offset into the text per control, by index in setupControls. It must stay between 0 and
    // the text's length, because substr and insert take it as a position.
    int caret[SETUP_CONTROL_COUNT] = {};
    // Handed to the file chooser's window; command() reads it once the form's command has
    // returned.
    bool closeDuringChooser = false;

    SetupWindow(SetupForm& f, SDL_Surface* s) : form(f), screen(s) {
        drawSetupLogo(logo);
        focus = indexOf(SETUP_OK);
        for (int i = 0; i < SETUP_CONTROL_COUNT; ++i) caret[i] = int(form.text(setupControls[i].id).size());
    }

    // An unknown id gives 0, the same as the first control, so callers must pass ids that are in
    // the table.
    static int indexOf(int id) {
        for (int i = 0; i < SETUP_CONTROL_COUNT; ++i)
            if (setupControls[i].id == id) return i;
        return 0;
    }

    // A radio group is one tab stop: its checked button (or its first one when none is).
    bool isTabStop(int i) const {
        const FormControl& c = setupControls[i];
        if (!takesFocus(c)) return false;
        if (c.kind != FORM_RADIO) return true;
        // Remembers the group's first member while the loop looks for a checked one. With members
        // 4, 5 and 6 and 5 checked, only 5 is a stop; with none checked, only 4 is.
        int first = -1;
        for (int j = 0; j < SETUP_CONTROL_COUNT; ++j) {
            if (setupControls[j].group != c.group) continue;
            if (form.isChecked(setupControls[j].id)) return j == i;
            if (first < 0) first = j;
        }
        return first == i;
    }

    void moveFocus(int step) {
        // The last round, n equal to the count, comes back to the current control, so the search
        // ends even when there is no other stop.
        for (int n = 1; n <= SETUP_CONTROL_COUNT; ++n) {
            // The remainder of a negative number is negative in C++, hence the added count and the
            // second remainder: from 0 with step -1, -1 becomes the last index.
            int i = ((focus + step * n) % SETUP_CONTROL_COUNT + SETUP_CONTROL_COUNT) % SETUP_CONTROL_COUNT;
            if (isTabStop(i)) {
                focus = i;
                return;
            }
        }
    }

    // Arrows inside a radio group move to the neighbour and check it, as a group of radios does.
    void moveInGroup(int step) {
        int group = setupControls[focus].group;
        std::vector<int> members;
        for (int j = 0; j < SETUP_CONTROL_COUNT; ++j)
            if (setupControls[j].group == group) members.push_back(j);
        // The focus must be on a radio button, as onKey makes sure, so that it is found among the
        // members. Adding the size before the remainder wraps backwards: with three members, 0 - 1
        // + 3 gives 2, the last one.
        int at = int(std::find(members.begin(), members.end(), focus) - members.begin());
        focus = members[size_t((at + step + int(members.size())) % int(members.size()))];
        form.setChecked(setupControls[focus].id, true);
    }

    // Shared by Space and the mouse click. Edits fall through without effect.
    void activate(int i) {
        const FormControl& c = setupControls[i];
        if (c.kind == FORM_CHECK)
            form.setChecked(c.id, !form.isChecked(c.id));
        else if (c.kind == FORM_RADIO)
            form.setChecked(c.id, true);
        else if (c.kind == FORM_BUTTON)
            command(c.id);
    }

    void command(int id) {
        form.command(id);
        // The chosen file may have replaced the text, so its caret moves to the new end.
        if (id == SETUP_BROWSE) caret[indexOf(SETUP_MSX_FILE_EDIT)] = int(form.text(SETUP_MSX_FILE_EDIT).size());
        // A close asked for while the chooser was up reaches the form only now, and only if the
        // command has not ended it already.
        if (closeDuringChooser && !form.ended) form.closeRequest();
        // Numbers that were not valid are shown again with their old value.
        for (int i = 0; i < SETUP_CONTROL_COUNT; ++i)
            caret[i] = std::min(caret[i], int(form.text(setupControls[i].id).size()));
    }

    void editKey(const SDL_KeyboardEvent& k) {
        int id = setupControls[focus].id;
        // A working copy: the form sees a change only through setText at the end. Keys that only
        // move the caret return before that. The caret itself is a reference and changes in place.
        std::string text = form.text(id);
        int& at = caret[focus];
        switch (k.keysym.sym) {
            case SDLK_LEFT:
                at = std::max(0, at - 1);
                return;
            case SDLK_RIGHT:
                at = std::min(int(text.size()), at + 1);
                return;
            case SDLK_HOME:
                at = 0;
                return;
            case SDLK_END:
                at = int(text.size());
                return;
            case SDLK_BACKSPACE:
                // The caret steps back first and then names the character to remove: in "abc" with
                // the caret at 2, index 1 goes, leaving "ac" and the caret at 1.
                if (at > 0) text.erase(size_t(--at), 1);
                break;
            case SDLK_DELETE:
                if (at < int(text.size())) text.erase(size_t(at), 1);
                break;
            default:
                // A key without a character gives 0 and changes nothing. The text stops growing at
                // 1023 characters, and the caret advances only when something was inserted.
                if (char c = typedChar(k); c && text.size() < 1023) text.insert(size_t(at++), 1, c);
                break;
        }
        form.setText(id, text);
    }

    void onKey(const SDL_KeyboardEvent& k) {
        const FormControl& c = setupControls[focus];
        SDLKey sym = k.keysym.sym;
        if (sym == SDLK_ESCAPE) return command(SETUP_CANCEL);
        if (sym == SDLK_TAB) return moveFocus((k.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        // Enter presses the focused button, and from any other control it means OK; defaultIsOk()
        // draws the same rule.
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) return command(c.kind == FORM_BUTTON ? c.id : SETUP_OK);
        bool back = sym == SDLK_UP || sym == SDLK_LEFT, forward = sym == SDLK_DOWN || sym == SDLK_RIGHT;
        // Comes before the arrow and Space handling, so that in an edit Left and Right move the
        // caret and Space types a blank. Up and Down are let through and leave the field.
        if (isEdit(c) && sym != SDLK_UP && sym != SDLK_DOWN) return editKey(k);
        if (back || forward) {
            if (c.kind == FORM_RADIO)
                moveInGroup(back ? -1 : 1);
            else
                moveFocus(back ? -1 : 1);
            return;
        }
        if (sym == SDLK_SPACE) activate(focus);
    }

    int controlAt(int x, int y) const {
        // Where rectangles overlap, the first control in the table gets the click.
        for (int i = 0; i < SETUP_CONTROL_COUNT; ++i)
            if (takesFocus(setupControls[i]) && rectOf(setupControls[i]).contains(x, y)) return i;
        return -1;
    }

    // The caret goes to the character boundary nearest to the click.
    void placeCaret(int i, int x) {
        const std::string& text = form.text(setupControls[i].id);
        // The 4 is the inset drawEdit uses. The scroll must be taken while caret[i] still has its
        // old value, since that is the position at which the clicked text was drawn.
        int origin = rectOf(setupControls[i]).x + 4 - scrollOf(i);
        // Widths are measured for every prefix because letters differ in width. On a tie the
        // strict comparison keeps the boundary further left.
        int best = 0;
        for (int n = 0; n <= int(text.size()); ++n)
            if (std::abs(origin + textWidth(formTextFont(), text.substr(0, size_t(n))) - x) <
                std::abs(origin + textWidth(formTextFont(), text.substr(0, size_t(best))) - x))
                best = n;
        caret[i] = best;
    }

    void onMouse(const SDL_MouseButtonEvent& b, bool down) {
        if (b.button != SDL_BUTTON_LEFT) return;
        int i = controlAt(b.x, b.y);
        if (down) {
            // Focus and caret move at the press, but a button, check or radio acts only when the
            // release is on the same control, so dragging off it cancels.
            pressed = i;
            if (i < 0) return;
            focus = i;
            if (isEdit(setupControls[i])) placeCaret(i, b.x);
            return;
        }
        if (i >= 0 && i == pressed && !isEdit(setupControls[i])) activate(i);
        pressed = -1;
    }

    // How far an edit's text is shifted left so that its caret stays inside the field.
    int scrollOf(int i) const {
        FormRect r = rectOf(setupControls[i]);
        // Four pixels stay free on each side. In a field 108 wide the room is 100: a caret at 130
        // gives a scroll of 31 and is drawn 4 - 31 + 130 = 103 from the left edge, the last column
        // of the room. Up to 99 the scroll is 0.
        int room = r.w - 8;
        const std::string& text = form.text(setupControls[i].id);
        int caretX = textWidth(formTextFont(), text.substr(0, size_t(caret[i])));
        return std::max(0, caretX - room + 1);
    }

    void drawLabelled(int i, int boxW) {
        const FormControl& c = setupControls[i];
        FormRect r = rectOf(c);
        const FormFont& f = formTextFont();
        int baseline = centredBaseline(r.y, r.h);
        // The returned end of the label gives the focus rectangle its width.
        int end = canvas.text(f, r.x + boxW + 5, baseline, c.label, TEXT);
        if (i == focus)
            canvas.focusRect({r.x + boxW + 3, baseline - f.ascent, end - (r.x + boxW + 3) + 2, f.lineHeight + 1});
    }

    void drawCheck(int i) {
        const FormControl& c = setupControls[i];
        FormRect r = rectOf(c);
        // The box is 13 pixels square and centred on the height of the control.
        FormRect box{r.x, r.y + (r.h - 13) / 2, 13, 13};
        canvas.fill(box, FIELD);
        canvas.bevel(box, true);
        if (form.isChecked(c.id))
            for (int k = 0; k < 7; ++k) {
                // The tick is seven columns, each three pixels high. Their tops lie 5, 6, 8, 7, 6,
                // 5 and 4 below the box's top: a short stroke down, then a long one up.
                int x = box.x + 3 + k, y = k < 2 ? box.y + 5 + k : box.y + 7 - (k - 2) + 1;
                canvas.fill({x, y, 1, 3}, TEXT);
            }
        drawLabelled(i, 13);
    }

    void drawRadio(int i) {
        const FormControl& c = setupControls[i];
        FormRect r = rectOf(c);
        int cx = r.x + 6, cy = r.y + r.h / 2;
        // The larger disc goes first, so that the smaller one on top leaves a ring of it showing.
        canvas.disc(cx, cy, 6, SHADOW);
        canvas.disc(cx, cy, 5, FIELD);
        if (form.isChecked(c.id)) canvas.disc(cx, cy, 2, TEXT);
        drawLabelled(i, 13);
    }

    void drawEdit(int i) {
        const FormControl& c = setupControls[i];
        FormRect r = rectOf(c);
        canvas.fill(r, FIELD);
        canvas.bevel(r, true);
        // Leaves out the two-pixel bevel and bounds the text, which starts left of the field once
        // it is scrolled.
        FormRect inside{r.x + 2, r.y + 2, r.w - 4, r.h - 4};
        int x = r.x + 4 - scrollOf(i), baseline = centredBaseline(r.y, r.h);
        const std::string& text = form.text(c.id);
        canvas.text(formTextFont(), x, baseline, text, TEXT, inside);
        if (i == focus) {
            int cx = x + textWidth(formTextFont(), text.substr(0, size_t(caret[i])));
            canvas.fill({cx, r.y + 4, 1, r.h - 8}, TEXT);
        }
    }

    void drawGroup(const FormControl& c) {
        FormRect r = rectOf(c);
        const FormFont& f = formTextFont();
        // The frame begins half a line down, so that its top edge runs through the middle of the
        // caption; the height shrinks by as much to keep the bottom in place.
        int mid = r.y + f.lineHeight / 2;
        canvas.etched({r.x, mid, r.w, r.h - (mid - r.y)});
        int w = textWidth(f, c.label);
        // Clears the stretch of frame behind the caption, so it has to come after the frame and
        // before the text.
        canvas.fill({r.x + 6, r.y, w + 6, f.lineHeight}, FACE);
        canvas.text(f, r.x + 9, r.y + f.ascent, c.label, TEXT);
    }

    // While a button has the focus, Enter presses that one, so the default button loses its mark.
    bool defaultIsOk() const { return setupControls[focus].kind != FORM_BUTTON; }

    void draw() {
        canvas.fill({0, 0, WINDOW_WIDTH, WINDOW_HEIGHT}, FACE);
        FormRect logoRect{px(LOGO_X), py(LOGO_Y), px(LOGO_W), py(LOGO_H)};
        // Two pixels larger on each side, so that the logo drawn next does not cover the bevel.
        canvas.bevel({logoRect.x - 2, logoRect.y - 2, logoRect.w + 4, logoRect.h + 4}, true);
        canvas.stretch(logo.pixels.data(), SETUP_LOGO_W, SETUP_LOGO_H, logoRect);
        for (int i = 0; i < SETUP_CONTROL_COUNT; ++i) {
            const FormControl& c = setupControls[i];
            FormRect r = rectOf(c);
            switch (c.kind) {
                case FORM_GROUP:
                    drawGroup(c);
                    break;
                case FORM_LABEL:
                    canvas.text(formTextFont(), r.x, r.y + formTextFont().ascent, c.label, TEXT);
                    break;
                case FORM_CHECK:
                    drawCheck(i);
                    break;
                case FORM_RADIO:
                    drawRadio(i);
                    break;
                case FORM_NUMBER:
                case FORM_TEXT:
                    drawEdit(i);
                    break;
                case FORM_BUTTON:
                    drawFormButton(canvas, r, c.label, i == focus, i == focus || (c.isDefault && defaultIsOk()));
                    break;
            }
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                form.closeRequest();
                break;
            case SDL_KEYDOWN:
                onKey(e.key);
                break;
            case SDL_MOUSEBUTTONDOWN:
                onMouse(e.button, true);
                break;
            case SDL_MOUSEBUTTONUP:
                onMouse(e.button, false);
                break;
            default:
                break;
        }
    }

    void run() {
        // Each pass redraws the whole form, so handlers only change state and never draw.
        while (!form.ended) {
            draw();
            showCanvas(screen, canvas);
            SDL_Event e;
            while (!form.ended && waitFormEvent(&e, 250)) {
                handle(e);
                // Mouse motion changes nothing here, so it is taken without a redraw. Anything
                // else leaves the inner loop to show its effect.
                if (e.type != SDL_MOUSEMOTION) break;
            }
        }
    }
};

// Lets chooseMsxFileInWindow, a plain function without an object, reach the open window. Set only
// while run() is going on.
SetupWindow* gWindow = nullptr;

}  // namespace

std::string chooseMsxFileInWindow(const std::string& current) {
    if (!gWindow) return std::string();
    // Brings the canvas up to date with the form before the chooser is given it.
    gWindow->draw();
    return runFileChooserWindow(gWindow->screen, gWindow->canvas, current, gWindow->closeDuringChooser);
}

namespace {
SDL_Surface* openFormWindow() {
    UncountedNews mediaLayer;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return nullptr;
    SDL_WM_SetCaption(SETUP_CAPTION, nullptr);
    SDL_Surface* screen = SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, 32, SDL_SWSURFACE);
    SDL_WM_SetCaption(SETUP_CAPTION, nullptr);
    return screen;
}
}  // namespace

Status runSetupWindow(SetupForm& form) {
    SDL_Surface* screen = openFormWindow();
    // Without a window there is no form to show; the message stays empty, as it always was.
    if (!screen) return KW_ERROR("%s", "");
    // The call returns the previous setting, which is put back at the end.
    int unicode = SDL_EnableUNICODE(1);
    // A held key repeats after 500 ms, then every 30 ms.
    SDL_EnableKeyRepeat(500, 30);
    {
        // The block ends the window's life before the video subsystem is shut down, since it holds
        // a pointer to the screen surface; gWindow is cleared first, so it never points at a dead
        // object.
        SetupWindow window(form, screen);
        gWindow = &window;
        form.chooseFile = chooseMsxFileInWindow;
        window.run();
        gWindow = nullptr;
    }
    SDL_EnableKeyRepeat(0, 0);
    SDL_EnableUNICODE(unicode);
    UncountedNews mediaLayer;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {};
}

// In pixels of the window; an unknown id gives an empty rectangle.
FormRect setupControlPixels(int id) {
    const FormControl* c = findControl(id);
    return c ? rectOf(*c) : FormRect{0, 0, 0, 0};
}

int setupWindowWidth() { return WINDOW_WIDTH; }
int setupWindowHeight() { return WINDOW_HEIGHT; }
