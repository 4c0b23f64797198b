/*
 * Draws a list of values as a textured polygon, built as a fan of triangles around a common
 * centre. The values come one by one through setData or as comma-separated text through a
 * property, and the text goes through setData too, so both follow the same checks. Changing the
 * dimension throws the values away, so the dimension must be set before the data. The triangles
 * are computed anew in each render from the window's size.
 */
#include "gui/renderers/SkinRadar.h"

#include <cstdlib>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/Texture.h"
#include "gui/core/rendering/Vertex.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"
#include "gui/resources/Imageset.h"

namespace Gui {
namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr unsigned kMinDimension = 3;
// Text sets the first ten values at most; later ones keep what they had.
constexpr unsigned kMaxValuesInText = 10;

}  // namespace

const String SkinRadar::TypeName("Skin/Radar");

SkinRadar::SkinRadar(const String& type) : WindowRenderer(type) {
    static const PropertyTable<SkinRadar> properties{
        {"Dimension", "6", &SkinRadar::getDimention, &SkinRadar::setDimention},
        {"RadarImage", "", &SkinRadar::getImage, &SkinRadar::setImage},
        {"DimensionData", "1.0,1.0,1.0,1.0,1.0,1.0,", &SkinRadar::getDataText, &SkinRadar::setDataText},
    };
    registerProperties(properties);
}

void SkinRadar::setDimention(unsigned count) {
    if (count > kMaxDimension) throw InvalidRequestException("SkinRadar::setDimention - Too many dimensions.");
    mValues.assign(count, 1);
    invalidateWindow();
}

void SkinRadar::setImage(const Image* image) {
    mImage = image;
    invalidateWindow();
}

void SkinRadar::setData(unsigned index, float value) {
    // The comparison is false for a NaN as well, so that is ignored like a negative value.
    if (index < mValues.size() && value >= 0) mValues[index] = value;
    invalidateWindow();
}

String SkinRadar::getDataText() const {
    String text;
    for (const float value : mValues) text += PropertyHelper::floatToString(value) + ",";
    return text;
}

void SkinRadar::setDataText(const String& text) {
    const std::string utf8 = text.toUtf8();
    const char* next = utf8.c_str();
    for (unsigned index = 0; index < kMaxValuesInText; ++index) {
        char* end = nullptr;
        const float value = std::strtof(next, &end);
        // No number could be read, which is also how the text ends after its trailing comma:
        // "1.0,0.5," sets two values and leaves the others alone.
        if (end == next) return;
        setData(index, value);
        if (*end != ',') return;
        next = end + 1;
    }
}

void SkinRadar::render() {
    const Image* image = mImage;
    const unsigned count = getDimention();
    // Fewer than three corners enclose no surface, so they are treated like a missing image.
    Texture* texture = image && count >= kMinDimension ? image->getImageset()->getTexture() : nullptr;
    if (!texture) return;

    const Size inner = d_window->getUnclippedInnerRect().getSize();
    const float radius = std::min(inner.width, inner.height) / 2;
    const Rect& source = image->getSourceTextureArea();
    const Vector2& texel = texture->getTexelScaling();
    // Whatever its value, a corner takes its colour from the rim of the image's disc.
    const auto vertexAt = [&](float sine, float cosine, float distance) {
        // The centre lies at (radius, radius). The cosine is subtracted because y grows downwards,
        // which puts angle 0 at the top. The texture position ignores the distance, so a small
        // value squeezes the image instead of cropping it.
        return Vertex{{radius + distance * sine, radius - distance * cosine, 0},
                      {(source.left + (1 + sine) * image->getWidth() / 2) * texel.x,
                       (source.top + (1 - cosine) * image->getHeight() / 2) * texel.y},
                      colour(1, 1, 1)};
    };
    const auto corner = [&](unsigned index) {
        // Four values give 0, 90, 180 and 270 degrees: up, right, down and left.
        const float angle = kFullTurn / static_cast<float>(count) * static_cast<float>(index);
        return vertexAt(std::sin(angle), std::cos(angle), radius * mValues[index]);
    };

    std::vector<Vertex> triangles;
    for (unsigned i = 0; i < count; ++i) {
        // The remainder closes the polygon by joining the last corner to the first. Six values
        // make six triangles, or 18 vertices.
        triangles.insert(triangles.end(), {vertexAt(0, 0, 0), corner(i), corner((i + 1) % count)});
    }
    GeometryBuffer& buffer = d_window->getGeometryBuffer();
    buffer.setActiveTexture(texture);
    buffer.appendGeometry(triangles.data(), static_cast<unsigned>(triangles.size()));
    buffer.setUseHardwareClipping(true);
}

}  // namespace Gui
