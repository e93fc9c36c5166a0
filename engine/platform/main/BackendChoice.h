// Which backend and which audio the desktop entry uses for the given options.
#pragma once

#include "audio/AudioBackend.h"
#include "platform/Backend.h"
#include "platform/RunOptions.h"

#include <memory>
#include <string>

namespace engine {

/// The backend for `options`: a window, or headless (with a software renderer when one is built,
/// so screenshots work without a display). Null with `error` set when none can be made.
std::unique_ptr<Backend> makeBackend(const RunOptions& options, std::string& error);
/// The audio backend for `options` (null audio when muted or headless).
std::unique_ptr<AudioBackend> makeAudioBackend(const RunOptions& options);

} // namespace engine
