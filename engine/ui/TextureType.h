// Where a widget's picture comes from: a picture file, or a frame of a loaded sprite sheet.
#pragma once

namespace engine::ui {

enum class TextureType {
    File,  ///< a picture file by name, through the texture cache
    Frame, ///< a sprite frame by name, registered from a sheet beforehand
};

} // namespace engine::ui
