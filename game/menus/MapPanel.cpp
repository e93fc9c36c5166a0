/*
 * Builds and tears down the frame shared by the level map's panels. initPanel creates the
 * backdrop, heading, close button and empty message label, then switches the map's buttons off and
 * hangs the panel on the map; close reverses those last two steps. showMessage keeps the raw text
 * for message() and gives the label a wrapped copy.
 */
#include "menus/MapPanel.h"

#include "menus/MenuLayout.h"
#include "menus/SeclectPassScene.h"
#include "replay/TextButton.h"
#include "scene/Label.h"
#include "scene/LayerColor.h"
#include "ui/Widget.h"

using namespace engine;

namespace {
// Above the daily reward panel (1000) and the arrow.
constexpr int kPanelZ = 1100;
constexpr size_t kMessageColumns = 46;
} // namespace

bool MapPanel::initPanel(const std::string& title, const std::string& closeName) {
    // A null map fails here, before the map's buttons are touched.
    if (!map_ || !Layer::init()) return false;
    // The backdrop claims every touch, so nothing of the map below answers.
    addChild(LayerColor::create({8, 12, 24, 240}, 480, 800), -2);
    ui::Widget* backdrop = ui::Widget::create();
    backdrop->setAnchorPoint({0, 0});
    backdrop->setContentSize({480, 800});
    backdrop->setTouchEnabled(true);
    addChild(backdrop, -1);
    auto* heading = Label::createWithSystemFont(title, "", 28);
    heading->setPosition(200, 755);
    addChild(heading);
    TextButton::create(this, closeName, "Close", {240, 50}, {180, 56}, {200, 200, 210, 255}, [this] {
        MenuLayout::playButtonSound();
        close();
    });
    message_ = Label::createWithSystemFont("", "", 14);
    message_->setPosition(240, 140);
    addChild(message_);
    map_->setAllButtonEnable(false);
    map_->addChild(this, kPanelZ);
    return true;
}

void MapPanel::close() {
    if (map_) map_->setAllButtonEnable(true);
    // Last, because removal may drop the final reference to this panel.
    removeFromParentAndCleanup(true);
}

std::string MapPanel::message() const {
    return messageText_;
}

void MapPanel::showMessage(const std::string& text) {
    messageText_ = text;
    // Broken at spaces (or inside a long word) into lines the width takes.
    std::string wrapped, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.size(), start + kMessageColumns);
        if (end < text.size()) {
            // The search includes index `end`, so a space at 46 still allows a full 46-character
            // line; that space is then skipped. With no space after `start`, the word is cut at
            // 46.
            size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > start) end = space;
        }
        if (!wrapped.empty()) wrapped += "\n";
        wrapped += text.substr(start, end - start);
        start = end;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    if (message_) message_->setString(wrapped);
}
