#include "platform/main/BackendChoice.h"

#include "platform/headless/HeadlessBackend.h"

namespace engine {

std::unique_ptr<Backend> makeBackend(const RunOptions& options, std::string& error) {
    if (!options.headless) {
        error = "this build has no window backend; use --headless (or --demo)";
        return nullptr;
    }
    return std::make_unique<HeadlessBackend>();
}

std::unique_ptr<AudioBackend> makeAudioBackend(const RunOptions&) { return std::make_unique<AudioBackend>(); }

} // namespace engine
