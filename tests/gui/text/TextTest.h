#pragma once

#include "gui/resources/ImagesetManager.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {

/// A geometry buffer to draw into, and the imageset "Icons" with "Gem" (30 by 40) and "Line" (4 by 2).
class TextTest : public GuiTest {
protected:
    TextTest() {
        mBuffer.setUseHardwareClipping(true);
        mFiles.Write("Icons.imageset", R"(<Imageset Name="Icons" Imagefile="icons.png">
            <Image Name="Gem" Width="30" Height="40"/> <Image Name="Line" XPos="50" Width="4" Height="2"/></Imageset>)");
    }

    const Image& Icon(const char* name) { return mImagesets.create("Icons.imageset").getImage(name); }

    std::vector<RecordedQuad> TakeQuads() {
        std::vector<RecordedQuad> quads = mBuffer.Quads();
        mBuffer.reset();
        return quads;
    }

    std::vector<Rect> TakeAreas() {
        std::vector<Rect> areas;
        for (const RecordedQuad& quad : TakeQuads()) areas.push_back(quad.area);
        return areas;
    }

    /// Where a glyph of the block font is drawn.
    static Rect Block(float x, float y) { return {Vector2(x, y), Size(kBlockAdvance, kBlockHeight)}; }

    RecordingBuffer mBuffer{mRenderer};
    FontManager& mFonts = FontManager::getSingleton();
    ImagesetManager& mImagesets = ImagesetManager::getSingleton();
};

}  // namespace Gui
