// A scripted event source (and clock) for headless runs of the whole program: one event per
// line, a "frame" line ends a batch of events. The scripted clock moves only when a picture is
// shown, by its step, so every animation, which runs until its time is up, ends. When the script
// runs out, the source keeps answering with window-close events, so a scripted run always ends.
//
//   key down|up NAME     a key by its SDL name ("return", "escape", "up", "a", "5", ";", ...),
//                        "shift+NAME" with Shift held
//   motion X Y           the pointer moves
//   press|release N X Y  mouse button N (1 left, 3 right, 4/5 the wheel) at X, Y
//   quit                 the window's close box
//   frame                no more events in this batch
//   clock MS             from here on the clock advances MS milliseconds per picture shown (10 at first)
//   wait MS              ends batches until MS milliseconds have passed on the clock
//   shot NAME [MS]       hands NAME to the shot hook: at once (the picture shown last is on the
//                        screen), or with MS when the first picture at least MS ms later is shown
//                        (so a shot can be taken inside an animation); delayed shots are taken
//                        in the script's order, each no earlier than its own time
#pragma once
#include <functional>
#include <string>

// Parses the script and installs it as the event source and clock. False (and nothing
// installed) when a line cannot be read; *error then names it.
bool setInputScript(const std::string& text, std::string* error = nullptr);
bool loadInputScript(const char* path, std::string* error = nullptr);
// Back to the media layer's events and ticks.
void clearInputScript();
// What a "shot NAME" line calls; without one the line is passed over.
void setShotHook(std::function<void(const std::string& name)> hook);
