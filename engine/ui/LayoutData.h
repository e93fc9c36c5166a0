// A whole layout file, checked and ready to build: its design size and its root widget.
#pragma once

#include "base/Size.h"
#include "ui/WidgetData.h"

#include <string>

namespace engine::ui {

struct LayoutData {
    std::string fileName;
    /// The size the layout was designed for (the root's size when the file gives none).
    Size designSize;
    WidgetData root;
    /// Number of widgets in the tree, root included.
    size_t widgetCount = 0;
};

} // namespace engine::ui
