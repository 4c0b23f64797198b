/*
 * Maps codes to images of an imageset that is either loaded from a file or already there. Fonts
 * that use a loaded imageset hold a common share, and the last one to let go destroys it. The
 * glyphs keep plain pointers to the images, so they must be moved or cleared before their imageset
 * goes. Advances are stored already scaled, with the factor kept beside them, so that they can be
 * rescaled and written out unscaled.
 */
#include "gui/text/PixmapFont.h"

#include <cstdio>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

constexpr const char* kExistingImagesetGroup = "*";

void defineMappingFromText(PixmapFont& font, const String& text) {
    unsigned short code = 0;
    float advance = 0;
    char image[33];
    // All three parts must be there: "65, 12.5, LetterA" gives code 65, advance 12.5 and image
    // LetterA. The name ends at white space or after 32 characters, which leaves room for the
    // terminator.
    if (std::sscanf(text.c_str(), " %hu , %g , %32s", &code, &advance, image) != 3) {
        throw InvalidRequestException("Bad glyph Mapping specified: " + text);
    }
    font.defineMapping(code, image, advance);
}

const PropertyTable<PixmapFont> kPixmapProperties{
    {"Imageset", "", &PixmapFont::getImageset, &PixmapFont::setImageset},
    {"Mapping", "", [](PixmapFont&) { return String(); }, defineMappingFromText},
};

ImagesetManager& imagesets() {
    return ImagesetManager::getSingleton();
}

}  // namespace

/// Held by all fonts that use an imageset which one of them loaded; destroys it when the last lets go.
class PixmapFont::ImagesetShare : public std::enable_shared_from_this<ImagesetShare> {
public:
    // The table holds plain pointers, so being listed does not keep a share alive; only the fonts
    // do.
    explicit ImagesetShare(const String& name) : mName(name) { all()[name] = this; }
    ~ImagesetShare() {
        // Taken off the table first, so that `find` cannot hand out a share that is being
        // destroyed.
        all().erase(mName);
        FontManager::notifyGlyphsChanged();
        imagesets().destroy(mName);
    }

    /// Null when no font has loaded that imageset.
    static std::shared_ptr<ImagesetShare> find(const String& name) {
        const auto found = all().find(name);
        return found == all().end() ? nullptr : found->second->shared_from_this();
    }

private:
    static NameMap<ImagesetShare*>& all() {
        static NameMap<ImagesetShare*> shares;
        return shares;
    }

    String mName;
};

PixmapFont::PixmapFont(const String& name, const String& filename, const String& resourceGroup, bool autoScaled,
                       float nativeHorzRes, float nativeVertRes)
    : Font(name, kTypeName, filename, resourceGroup, autoScaled, {nativeHorzRes, nativeVertRes}) {
    addProperties(kPixmapProperties);
    if (resourceGroup == kExistingImagesetGroup) {
        setImageset(filename);
    } else {
        loadImageset();
    }
}

PixmapFont::~PixmapFont() {
    stopWatchingImagesets();
}

void PixmapFont::loadImageset() {
    Imageset_xmlHandler handler(mFilename, mResourceGroup);
    mImagesetName = handler.getObjectName();
    // Asked before the imageset is added, since afterwards the name is defined either way. If it
    // existed, the font joins the share of the fonts that loaded it, or gets null when there is
    // none and leaves the imageset alone.
    const bool existed = imagesets().isDefined(mImagesetName);
    imagesets().doExistingObjectAction(mImagesetName, handler.getObject(), XREA_RETURN);
    mShare = existed ? ImagesetShare::find(mImagesetName) : std::make_shared<ImagesetShare>(mImagesetName);
    updateFont();
}

void PixmapFont::setImageset(const String& name) {
    const Imageset& imageset = imagesets().get(name);
    // Glyphs without an image have to go first, because the next two steps ask each image for its
    // name.
    forgetUndefinedGlyphs();
    std::erase_if(mGlyphs, [&](const auto& entry) { return !imageset.isImageDefined(entry.second.image->getName()); });
    for (auto& [code, glyph] : mGlyphs) glyph.image = &imageset.getImage(glyph.image->getName());

    mResourceGroup = kExistingImagesetGroup;
    mFilename = mImagesetName = imageset.getName();
    // Replacing the share may destroy the old imageset, so this waits until the glyphs point to
    // the new images. `mImagesetName` is changed before it as well; otherwise
    // `onImagesetDestroyed` would take the old name for the current one and clear the glyphs.
    mShare = ImagesetShare::find(mImagesetName);
    updateFont();
}

void PixmapFont::forgetUndefinedGlyphs() {
    std::erase_if(mGlyphs, [](const auto& entry) { return !entry.second.image; });
}

void PixmapFont::onImagesetDestroyed(const String& name) {
    if (name != mImagesetName) return;
    mGlyphs.clear();
    mShare.reset();
}

// The image is looked up before anything changes, so an unknown name leaves the font as it was. An
// advance taken from the image is cut to whole pixels: a width of 10.6 and an offset of 1.2 give
// 11.
void PixmapFont::defineMapping(utf16 code, const String& imageName, float advance) {
    const Image& image = imagesets().get(mImagesetName).getImage(imageName);
    if (advance == kAdvanceFromImage) advance = std::trunc(image.getWidth() + image.getOffsetX());
    mGlyphs[code] = {&image, advance * mAdvanceScaling};
    includeInMetrics(code, image);
}

// Offsets count downwards from the baseline: an image 16 high with an offset of -12 has an
// ascender of 12 and a descender of -4. The metrics only ever grow here; `updateFont` starts them
// again from zero.
void PixmapFont::includeInMetrics(utf16 code, const Image& image) {
    mMaxCodepoint = std::max(mMaxCodepoint, code);
    mAscender = std::max(mAscender, -image.getOffsetY());
    mDescender = std::min(mDescender, -(image.getHeight() + image.getOffsetY()));
    mHeight = mAscender - mDescender;
}

void PixmapFont::updateFont() {
    if (Imageset* imageset = imagesets().find(mImagesetName)) {
        imageset->setAutoScalingEnabled(isAutoScaled());
        imageset->setNativeResolution(getNativeResolution());
    }
    forgetUndefinedGlyphs();
    mAscender = mDescender = mHeight = 0;
    mMaxCodepoint = 0;
    const float scaling = getScaling().x;
    for (auto& [code, glyph] : mGlyphs) {
        // Takes out the old factor and puts in the new: an advance of 12 stored as 18 at a scaling
        // of 1.5 becomes 24 at 2. `mAdvanceScaling` may therefore change only after the loop.
        glyph.advance *= scaling / mAdvanceScaling;
        includeInMetrics(code, *glyph.image);
    }
    mAdvanceScaling = scaling;
    if (!mGlyphs.empty()) FontManager::notifyGlyphsChanged();
}

void PixmapFont::writeXMLToStream_impl(XMLSerializer& xml) const {
    // The map puts the mappings in ascending order of their codes.
    for (const auto& [code, glyph] : std::map(mGlyphs.begin(), mGlyphs.end())) {
        if (!glyph.image) continue;
        xml.openTag("Mapping")
            .attribute("Codepoint", PropertyHelper::uintToString(code))
            .attribute("HorzAdvance", PropertyHelper::floatToString(glyph.advance / mAdvanceScaling))
            .attribute("Image", glyph.image->getName())
            .closeTag();
    }
}

}  // namespace Gui
