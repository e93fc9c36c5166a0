// A picture widget: shows one picture from a file or a sprite frame.
#pragma once

#include "ui/Widget.h"
#include "ui/WidgetPicture.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    /// An image view without a picture, handed to the release pool.
    static ImageView* create();
    /// An image view of `name`, handed to the release pool (it exists even when the picture is missing).
    static ImageView* create(const std::string& name, TextureType type = TextureType::File);
    bool init() override;

    /// Shows `name` ("" shows nothing); false when the picture is missing (then nothing is drawn).
    bool loadTexture(const std::string& name, TextureType type = TextureType::File);
    const WidgetPicture& getPicture() const { return picture_; }

    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "ImageView"; }

protected:
    ImageView() = default;
    Size mainPictureSize() const override { return picture_.getSize(); }

private:
    WidgetPicture picture_;
};

} // namespace engine::ui
