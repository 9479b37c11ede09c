#include "music/ModuleTune.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstring>

#include "base/newCount.h"

// Everything libopenmpt allocates is its own: every call into it runs under UncountedNews.

std::unique_ptr<ModuleTune> ModuleTune::fromMemory(const void* data, size_t size, const TuneSettings& settings,
                                                   TuneError* error) {
    int code = OPENMPT_ERROR_OK;
    openmpt_module* module;
    {
        UncountedNews libraryBlocks;
        module = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr, nullptr, nullptr,
                                                    &code, nullptr, nullptr);
    }
    if (!module) {
        if (error) *error = code == OPENMPT_ERROR_OUT_OF_MEMORY ? TuneError::OUT_OF_MEMORY : TuneError::NOT_A_MODULE;
        return nullptr;
    }
    if (error) *error = TuneError::NONE;
    std::unique_ptr<ModuleTune> tune(new ModuleTune(module, settings));
    if (!tune) {
        UncountedNews libraryBlocks;
        openmpt_module_destroy(module);
        if (error) *error = TuneError::OUT_OF_MEMORY;
    }
    return tune;
}

ModuleTune::ModuleTune(openmpt_module* module, const TuneSettings& settings) : module_(module), settings_(settings) {
    UncountedNews libraryBlocks;
    // Each pass through the song ends with a read of no frames, and the next read goes on from the
    // song's start (or the loop point the module names) without a fade or a cut in between.
    openmpt_module_set_repeat_count(module_, 0);
    openmpt_module_ctl_set_text(module_, "play.at_end", "continue");
    // No dither: a tune at given settings always gives the same samples, wherever it is rendered.
    openmpt_module_ctl_set_integer(module_, "dither", 0);
    openmpt_module_set_render_param(module_, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT,
                                    settings.stereoSeparation);
    openmpt_module_set_render_param(module_, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, 0);
    if (!settings.volumeRamping) openmpt_module_set_render_param(module_, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, 0);
}

ModuleTune::~ModuleTune() {
    UncountedNews libraryBlocks;
    openmpt_module_destroy(module_);
}

size_t ModuleTune::render(int16_t* out, size_t frames) {
    UncountedNews libraryBlocks;
    size_t done = 0;
    size_t endedAt = frames;
    bool atEnd = false;  // nothing rendered since the song's end
    while (done < frames) {
        size_t got = openmpt_module_read_interleaved_stereo(module_, settings_.rate, frames - done, out + 2 * done);
        done += got;
        if (got > 0) {
            atEnd = false;
            continue;
        }
        if (atEnd) {
            // A song without a single frame stays silent.
            std::memset(out + 2 * done, 0, (frames - done) * 2 * sizeof(int16_t));
            break;
        }
        // The song is over; the next read starts it again.
        atEnd = true;
        if (endedAt == frames) endedAt = done;
        if (!finished_.load(std::memory_order_relaxed)) finished_.store(1, std::memory_order_release);
    }
    return endedAt;
}

void ModuleTune::restart() {
    UncountedNews libraryBlocks;
    openmpt_module_set_position_seconds(module_, 0.0);
}

void ModuleTune::setVolume(double fraction) {
    if (fraction <= 0.0) return;
    UncountedNews libraryBlocks;
    const auto millibel = int32_t(std::lround(2000.0 * std::log10(fraction)));
    openmpt_module_set_render_param(module_, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, millibel);
}

double ModuleTune::positionSeconds() const {
    UncountedNews libraryBlocks;
    return openmpt_module_get_position_seconds(module_);
}
