// libFuzzer harness for layout files: any bytes are parsed as a layout; a failure must name the
// file, and a layout that parses is built into widgets, drawn once and searched.
//
// Pictures are looked up under an assets root that does not exist, and absolute picture names are
// dropped, so the harness never reads files of the machine it runs on.
#include "base/Log.h"
#include "base/ReleasePool.h"
#include "cache/TextureCache.h"
#include "files/FileUtils.h"
#include "render/Renderer.h"
#include "ui/LayoutReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void dropAbsoluteNames(engine::ui::WidgetData& w) {
    for (std::string* name : {&w.picture, &w.normal, &w.pressed, &w.disabled, &w.charMap}) {
        if (!name->empty() && (*name)[0] == '/') name->clear();
    }
    for (auto& child : w.children) dropAbsoluteNames(child);
}

size_t countWidgets(const engine::ui::WidgetData& w) {
    size_t n = 1;
    for (const auto& child : w.children) n += countWidgets(child);
    return n;
}

bool setUp() {
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    engine::FileUtils::shared().setAssetsRoot("/nonexistent-zqv-fuzz-assets");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string fileName = "fuzz.ExportJson";
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ui::LayoutData layout;
    std::string error;
    if (!engine::ui::LayoutReader::parseText(text, fileName, layout, error)) {
        if (error.rfind(fileName, 0) != 0) std::abort(); // every failure names its file
        return 0;
    }
    if (countWidgets(layout.root) != layout.widgetCount) std::abort();
    dropAbsoluteNames(layout.root);

    engine::ui::Widget* root = engine::ui::LayoutReader::buildWidgets(layout);
    if (!root) std::abort();
    engine::Renderer renderer; // draws nothing, but every widget's drawing code runs
    root->visit(renderer, engine::RenderState{});
    if (!layout.root.name.empty() && engine::ui::seekWidgetByName(root, layout.root.name) != root) std::abort();
    root->hitTest({240, 400});

    engine::ReleasePool::shared().drain();
    engine::TextureCache::shared().removeAllTextures();
    engine::FileUtils::shared().resetReported();
    return 0;
}
