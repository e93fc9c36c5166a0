// Saved progress in the browser: the settings store lives in a folder that the page's script
// (web/pre.js) mounts on IndexedDB and fills from it before main() runs. Every commit and the page
// being hidden or left copies the folder back; a phone may end a hidden tab without warning.
#pragma once

#include <string>

namespace engine {

class WebStorage {
public:
    /// The data directory to open the store in: the lasting one, or (storage blocked) a folder in
    /// memory, with `problem` saying why nothing will be kept.
    static std::string dataDirectory(std::string& problem);
    /// Copies the lasting folder to IndexedDB soon (one copy at a time; a request during one
    /// makes one more after it).
    static void sync();
};

} // namespace engine
