/*
 * Loads the default look and translates recorded quads back into image names, by finding which
 * image of the set covers the middle of each quad's texture area.
 */
#include "support/gui/DefaultLook.h"

#include "gui/resources/ImagesetManager.h"
#include "gui/resources/SchemeManager.h"

namespace Gui {
namespace {

/// The largest image around a point of the texture, which for a piece of a frame is the whole frame.
const Image* ImageAt(const Imageset& images, const Vector2& texel) {
    const auto areaOf = [](const Image& image) { return image.getWidth() * image.getHeight(); };
    const Image* largest = nullptr;
    for (const auto& [name, image] : images.getIterator()) {
        if (!image.getSourceTextureArea().isPointInRect(texel)) continue;
        // A point in an 8 x 8 corner piece of a 40 x 24 frame lies in both images; 960 beats 64,
        // so the frame is answered.
        if (!largest || areaOf(image) > areaOf(*largest)) largest = &image;
    }
    return largest;
}

}  // namespace

void LoadDefaultLook() {
    SchemeManager::getSingleton().create("/ui/schemes/defaultlook.scheme");
    System::getSingleton().setDefaultFetchFont("sysfont-14");
}

std::vector<std::string> PicturesIn(const std::vector<RecordedQuad>& quads, const String& imageset) {
    const Imageset& images = ImagesetManager::getSingleton().get(imageset);
    std::vector<std::string> names;
    for (const RecordedQuad& quad : quads) {
        if (quad.texture != images.getTexture()) continue;
        const Rect& texels = quad.texels;
        // The middle stays the same when a quad is mirrored and its left and right are swapped.
        const Image* image = ImageAt(images, {(texels.left + texels.right) / 2, (texels.top + texels.bottom) / 2});
        // Only neighbouring repeats merge: A, A, B, A gives A, B, A. A quad whose middle lies in
        // no image is dropped.
        if (image && (names.empty() || image->getName() != names.back())) names.push_back(image->getName().toUtf8());
    }
    return names;
}

}  // namespace Gui
