/*
 * Chooses the data folder by whether the page's script has left a problem text, and passes sync
 * requests on to the page, where they do nothing without a handler.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace engine {

// clang-format off
EM_JS(char*, zqv_storage_problem, (), {
    var problem = Module.zqvStorageProblem || "";
    return problem ? stringToNewUTF8(problem) : 0;
});

EM_JS(void, zqv_storage_sync, (), {
    if (Module.zqvSync) Module.zqvSync();
});
// clang-format on

std::string WebStorage::dataDirectory(std::string& problem) {
    problem.clear();
    if (char* text = zqv_storage_problem()) {
        problem = text;
        // stringToNewUTF8 allocated the text on the heap.
        std::free(text);
        return "/tmp/zqv-unsaved";
    }
    return "/persist/zqv";
}

void WebStorage::sync() {
    zqv_storage_sync();
}

} // namespace engine
