#pragma once

#include <vector>

#include "gui/core/window/WindowRenderer.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

/// Draws a radar chart: a polygon with one corner for each value, the first straight up and the others clockwise,
/// filled with an image. A value of 1 reaches the largest circle in the window's top left. Needs three values or more.
class SkinRadar : public WindowRenderer {
public:
    static const String TypeName;
    static constexpr unsigned kMaxDimension = 4096;

    explicit SkinRadar(const String& type);

    void render() override;

    unsigned getDimention() const { return static_cast<unsigned>(mValues.size()); }
    /// Makes that many values, all 1. Throws InvalidRequestException above kMaxDimension.
    void setDimention(unsigned count);
    const Image* getImage() const { return mImage; }
    void setImage(const Image* image);
    /// 0 past the last value.
    float getData(unsigned index) const { return index < mValues.size() ? mValues[index] : 0; }
    /// Ignores a negative value and an index past the last.
    void setData(unsigned index, float value);

private:
    String getDataText() const;
    void setDataText(const String& text);

    ImageRef mImage;
    std::vector<float> mValues;
};

}  // namespace Gui
