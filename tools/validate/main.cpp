// zqv-validate: checks every data file of a content pack, and that every file the game needs is
// there and readable. Usage: zqv-validate [ASSETS_DIR]
#include "app/ResourceLists.h"
#include "data/ContentValidator.h"

#include <cstdio>

int main(int argc, char** argv) {
    const char* root = argc > 1 ? argv[1] : "assets";
    auto errors = engine::ContentValidator::validateTree(root);
    for (const auto& error : engine::ContentValidator::checkNeeded(root, neededFiles())) {
        // A file that is there but broken was already reported by the tree walk.
        bool known = false;
        for (const auto& seen : errors) known = known || seen.rfind(error.substr(0, error.find(':')), 0) == 0;
        if (!known) errors.push_back(error);
    }
    for (const auto& error : errors) std::printf("%s\n", error.c_str());
    std::printf("%s: %zu problem(s)\n", root, errors.size());
    return errors.empty() ? 0 : 1;
}
