// LayoutReader: the shared cache of parsed layouts, and building widgets from them.
#include "ui/LayoutReader.h"

#include "base/Log.h"
#include "data/JsonDocument.h"
#include "files/FileUtils.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutParser.h"
#include "ui/LoadingBar.h"
#include "ui/Panel.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

namespace engine::ui {
namespace {

// Turns layout text into checked LayoutData, keeps the result by file name and builds a new widget
// tree from it on each request. widgetFromFile asks dataFromFile, which reads and parses a name
// once per reader, then hands the data to buildWidgets, where build recurses from the root. The
// cache lives in the shared reader, so a file is read again only after that reader is dropped.
// Parsing and building are static and leave the cache alone.
std::unique_ptr<LayoutReader> gShared;

// An authored size stretches the widget's pictures to it; else the widget takes its picture's size.
void applyAuthoredSize(Widget* w, const WidgetData& d) {
    if (!d.size) return;
    // Following is switched off first, so a picture loaded later cannot replace the authored size.
    w->setSizeFollowsPicture(false);
    w->setContentSize(*d.size);
}

Widget* makeWidget(const WidgetData& d) {
    switch (d.type) {
    case WidgetData::Type::Panel: {
        Panel* p = Panel::create();
        // A panel never takes its picture's size, so the authored size is set directly, with no
        // following to switch off.
        if (d.size) p->setContentSize(*d.size);
        if (d.backgroundColor) p->setBackgroundColor(*d.backgroundColor);
        p->setBackgroundImage(d.picture, d.source);
        p->setClippingEnabled(d.clipping);
        return p;
    }
    case WidgetData::Type::Button: {
        Button* b = Button::create();
        applyAuthoredSize(b, d);
        b->loadTextures(d.normal, d.pressed, d.disabled, d.source);
        b->setTitleFontSize(d.fontSize);
        b->setTitleColor(d.titleColor);
        b->setTitleText(d.text);
        return b;
    }
    case WidgetData::Type::ImageView: {
        ImageView* v = ImageView::create();
        applyAuthoredSize(v, d);
        v->loadTexture(d.picture, d.source);
        return v;
    }
    case WidgetData::Type::LoadingBar: {
        LoadingBar* b = LoadingBar::create();
        applyAuthoredSize(b, d);
        b->loadTexture(d.picture, d.source);
        b->setPercent(d.percent);
        b->setDirection(d.direction);
        return b;
    }
    case WidgetData::Type::TextAtlas: {
        TextAtlas* t = TextAtlas::create();
        // setProperty takes a string and uses its first character, so the single start character
        // is wrapped in one.
        t->setProperty(d.text, d.charMap, d.itemWidth, d.itemHeight, std::string(1, d.startChar));
        return t;
    }
    case WidgetData::Type::Label: {
        Text* t = Text::create();
        t->setFontSize(d.fontSize);
        t->setString(d.text);
        return t;
    }
    }
    // Reached only for a type value that no case handles; build passes the null on.
    return nullptr;
}

// Sets what all widget types share after makeWidget has done the specific part, then attaches the
// children depth first.
Widget* build(const WidgetData& d) {
    Widget* w = makeWidget(d);
    if (!w) return nullptr;
    w->setName(d.name);
    w->setTag(d.tag);
    w->setLocalZOrder(d.z);
    w->setPosition(d.position);
    // Left alone when not given, because the default differs by type: a panel starts at 0, 0 and a
    // plain widget at its centre.
    if (d.anchor) w->setAnchorPoint(*d.anchor);
    w->setScale(d.scaleX, d.scaleY);
    w->setRotation(d.rotation);
    w->setOpacity(d.opacity);
    w->setColor(d.color);
    w->setVisible(d.visible);
    if (d.touchEnabled) w->setTouchEnabled(*d.touchEnabled);
    w->setSwallowTouches(d.swallowTouches);
    w->setEnabled(d.enabled);
    w->setBright(d.bright);
    for (const WidgetData& c : d.children) {
        // A child that cannot be made is skipped together with its whole subtree; its siblings are
        // still built.
        if (Widget* child = build(c)) w->addChild(child, c.z);
    }
    return w;
}

} // namespace

LayoutReader& LayoutReader::shared() {
    if (!gShared) gShared.reset(new LayoutReader());
    return *gShared;
}

void LayoutReader::destroyInstance() {
    gShared.reset();
}

std::shared_ptr<const LayoutData> LayoutReader::dataFromFile(const std::string& file) {
    // A hit may hold null, meaning the file failed earlier.
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    std::shared_ptr<const LayoutData> result;
    FileUtils& files = FileUtils::shared();
    if (files.fullPathForFilename(file).empty()) {
        files.reportMissing(file, "layout not found in the assets (" + files.getAssetsRoot() + ")");
    } else if (auto text = files.getStringFromFile(file, JsonDocument::kMaxBytes)) {
        auto data = std::make_shared<LayoutData>();
        std::string error;
        if (parseText(*text, file, *data, error)) {
            result = std::move(data);
        } else {
            logError("layout " + error);
        }
    }
    // Failures are stored too, which keeps a bad file from being read and reported on each
    // request.
    cache_[file] = result;
    return result;
}

Widget* LayoutReader::widgetFromFile(const std::string& file) {
    std::shared_ptr<const LayoutData> data = dataFromFile(file);
    return data ? buildWidgets(*data) : nullptr;
}

bool LayoutReader::parseText(std::string_view text, const std::string& fileName, LayoutData& out, std::string& error) {
    return LayoutParser::parse(text, fileName, out, error);
}

Widget* LayoutReader::buildWidgets(const LayoutData& data) {
    return build(data.root);
}

} // namespace engine::ui
