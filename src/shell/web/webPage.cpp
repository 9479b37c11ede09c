// The calls into the page, each a short piece of JavaScript around the helpers of pre.js.
#include "shell/web/webPage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, pageSetCanvasSize, (int width, int height), { Module.quillwortWeb.setCanvasSize(width, height); });
// The picture crosses as a number: rgba reaches JavaScript as a byte address in the module's
// memory, not as an array.
EM_JS(void, pageShowPicture, (const uint8_t* rgba, int width, int height), {
    Module.quillwortWeb.showPicture(rgba, width, height);
});
// Without a page (the unit tests under node) nothing is painted, so nothing is waited for.
EM_JS(void, pageWaitForPaint, (), {
    if (!Module.quillwortWeb.hasPage()) return;
    return Asyncify.handleSleep(function(wakeUp) { Module.quillwortWeb.afterPaint(wakeUp); });
});
// The C++ stack is suspended until wakeUp runs. Page events can arrive meanwhile, so the event
// queue and key state may differ once this returns.
EM_JS(void, pageYield, (), {
    return Asyncify.handleSleep(function(wakeUp) { Module.quillwortWeb.soon(wakeUp); });
});
EM_JS(void, pageListenForInput, (), { Module.quillwortWeb.listen(); });
EM_JS(void, pageShowCursor, (int shown), { Module.quillwortWeb.showCursor(shown); });
// UTF8ToString builds a JavaScript string of its own, so the hook's text does not depend on the
// caller's buffer afterwards.
EM_JS(void, pageTitle, (const char* caption), { Module.quillwortWeb.hook('title', UTF8ToString(caption)); });
EM_JS(void, pageShot, (const char* name, const char* path), {
    Module.quillwortWeb.hook('shot', UTF8ToString(name), UTF8ToString(path));
});
EM_JS(void, pageDownload, (const char* name, const char* path), {
    Module.quillwortWeb.hook('download', UTF8ToString(name), UTF8ToString(path));
});
EM_JS(void, pageOpenDocument, (const char* name, const char* path), {
    Module.quillwortWeb.hook('openDocument', UTF8ToString(name), UTF8ToString(path));
});
// The value given to wakeUp becomes the result of the suspended call: ok turns into 1 or 0 here,
// and pageMountState turns that into a bool.
EM_JS(int, pageMountStateAsync, (const char* folder), {
    return Asyncify.handleSleep(function(wakeUp) {
        Module.quillwortWeb.mountState(UTF8ToString(folder), function(ok) { wakeUp(ok ? 1 : 0); });
    });
});
EM_JS(int, pageFetchBesideAsync, (const char* name, const char* path), {
    return Asyncify.handleSleep(function(wakeUp) {
        Module.quillwortWeb.fetchBeside(UTF8ToString(name), UTF8ToString(path), function(ok) { wakeUp(ok ? 1 : 0); });
    });
});
EM_JS(void, pageFollowLog, (const char* path), { Module.quillwortWeb.followLog(UTF8ToString(path)); });
EM_JS(void, pageSaveState, (), { Module.quillwortWeb.saveState(); });
// This clock never runs backwards and has fractions, so the difference of two readings is elapsed
// time; SDL_Flip measures its 20 ms between scripted yields with it.
EM_JS(double, pageNowMs, (), { return performance.now(); });
// clang-format on

bool pageMountState(const char* folder) { return pageMountStateAsync(folder) != 0; }

bool pageFetchBeside(const char* name, const char* path) { return pageFetchBesideAsync(name, path) != 0; }
