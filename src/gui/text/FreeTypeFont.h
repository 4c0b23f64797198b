#pragma once

#include "gui/text/Font.h"

namespace Gui {

class FontFace;
class GlyphAtlas;

/// A font whose glyphs are rasterised from a font file, each when it is first measured or drawn. What the file lacks
/// (everything, when it is missing) comes from the System's default fetch font; what that font lacks is blank.
/// Whatever loads the file throws GenericException when it is no font or cannot be had at the size.
class FreeTypeFont : public Font {
public:
    static constexpr const char* kTypeName = "FreeType";

    FreeTypeFont(const String& name, float pointSize, bool antiAliased, const String& filename,
                 const String& resourceGroup, bool autoScaled, float nativeHorzRes, float nativeVertRes);
    ~FreeTypeFont() override;

    float getPointSize() const { return mPointSize; }
    void setPointSize(float pointSize);
    bool isAntiAliased() const { return mAntiAliased; }
    void setAntiAliased(bool antiAliased);

    /// The typographic spaces, U+2000 to U+200A, count as plain ones.
    const FontGlyph* getGlyphData(utf16 code, bool useNumberFont = true) const override;
    void updateFont() final;
    void free() final;

private:
    void rasterise(utf16 code) const override;
    void writeXMLToStream_impl(XMLSerializer& xml) const override;
    void onImagesetDestroyed(const String& name) override;
    GlyphAtlas& atlas() const;
    void dropGlyphs();

    float mPointSize;
    bool mAntiAliased;
    std::unique_ptr<FontFace> mFace;             ///< Null while freed, or without a file.
    mutable std::unique_ptr<GlyphAtlas> mAtlas;  ///< Null until there is a glyph.
};

}  // namespace Gui
