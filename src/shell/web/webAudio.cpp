// The browser's media layer, audio part: the SDL audio calls are emscripten's (Web Audio); this
// adds the one it lacks.
#include <SDL/SDL.h>
#include <emscripten.h>

// clang-format off
EM_JS(int, webAudioStatus, (), {
    if (typeof SDL === 'undefined' || !SDL.audio) return 0;
    return SDL.audio.timer !== undefined ? 1 : 2;  // its timer runs while it plays
});
// clang-format on

extern "C" SDL_audiostatus SDL_GetAudioStatus(void) { return SDL_audiostatus(webAudioStatus()); }
