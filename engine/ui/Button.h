// A pressable picture with an optional title: normal, pressed and disabled pictures, each from a
// picture file or a sprite frame.
//
// Look: the disabled picture when the button is not enabled or not bright (the normal picture
// dimmed to grey when there is none); else the pressed picture while a finger is down inside it
// (the normal picture slightly darkened when there is none); else the normal picture.
#pragma once

#include "base/Color4B.h" // scene/Label.h uses it without including it
#include "base/RefPtr.h"
#include "scene/Label.h"
#include "ui/Widget.h"
#include "ui/WidgetPicture.h"

namespace engine::ui {

class Button : public Widget {
public:
    /// Tints used when a state has no picture of its own.
    static constexpr Color3B kPressedFallbackTint{200, 200, 200};
    static constexpr Color3B kDisabledFallbackTint{110, 110, 110};

    /// A button without pictures, touch-enabled, handed to the release pool.
    static Button* create();
    /// A button of the three pictures ("" for none), handed to the release pool.
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureType type = TextureType::File);
    bool init() override;

    /// Loads the three pictures; "" leaves a state without a picture. False when any is missing.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureType type = TextureType::File);
    bool loadTextureNormal(const std::string& name, TextureType type = TextureType::File);
    bool loadTexturePressed(const std::string& name, TextureType type = TextureType::File);
    bool loadTextureDisabled(const std::string& name, TextureType type = TextureType::File);
    const WidgetPicture& getNormalPicture() const { return normal_; }
    const WidgetPicture& getPressedPicture() const { return pressed_; }
    const WidgetPicture& getDisabledPicture() const { return disabled_; }

    /// Title text centred on the button, in the built-in font; "" shows none.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    /// Title height in points (default 20).
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color) { titleColor_ = color; }
    const Color3B& getTitleColor() const { return titleColor_; }

    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "Button"; }

protected:
    Button() = default;
    Size mainPictureSize() const override { return normal_.getSize(); }

private:
    WidgetPicture normal_, pressed_, disabled_;
    std::string titleText_;
    float titleFontSize_ = 20;
    Color3B titleColor_;
    RefPtr<Label> title_; // drawn by the button, not one of its children
};

} // namespace engine::ui
