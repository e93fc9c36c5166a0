// zqv-validate: checks every data file of a content pack. Usage: zqv-validate [ASSETS_DIR]
#include "data/ContentValidator.h"

#include <cstdio>

int main(int argc, char** argv) {
    const char* root = argc > 1 ? argv[1] : "assets";
    auto errors = engine::ContentValidator::validateTree(root);
    for (const auto& error : errors) std::printf("%s\n", error.c_str());
    std::printf("%s: %zu problem(s)\n", root, errors.size());
    return errors.empty() ? 0 : 1;
}
