// ImageView: one picture that the game may swap.
#include "ui/ImageView.h"
#include "base/Create.h"

namespace engine::ui {

// Draws one swappable picture stretched over the widget's content size, tinted with the inherited
// colour and opacity.
ImageView* ImageView::create() {
    return initAndAutorelease(new ImageView());
}

ImageView* ImageView::create(const std::string& name, TextureType type) {
    ImageView* v = create();
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    setSizeFollowsPicture(true);
    return true;
}

// The size is adapted after a failed load too, so it follows whatever picture_ then reports.
bool ImageView::loadTexture(const std::string& name, TextureType type) {
    bool ok = picture_.load(name, type);
    adaptSizeToPicture();
    return ok;
}

void ImageView::draw(Renderer& renderer, const RenderState& state) {
    picture_.draw(renderer, state.world, getContentSize(), Color4B(state.color, state.opacity));
}

} // namespace engine::ui
