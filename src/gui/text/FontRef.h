#pragma once

#include <memory>

namespace Gui {

class Font;

/// A pointer to a font that turns null when the font is destroyed. Use it for every font that is remembered.
class FontRef {
public:
    FontRef() = default;
    FontRef(const Font* font);

    Font* get() const { return mCell ? *mCell : nullptr; }
    operator Font*() const { return get(); }
    Font* operator->() const { return get(); }

private:
    std::shared_ptr<Font*> mCell;
};

}  // namespace Gui
