/*
 * Checks how imagesets are loaded, written, replaced, scaled and drawn. Files go to the fixture's
 * file store and are created through the manager; drawing goes into a recording buffer, whose
 * vertices are compared by position, texture coordinate and colour. A quad is six vertices, where
 * index 0 is the top left corner and index 5 the bottom right, and the geometry checks lean on
 * those two.
 */
#include <sstream>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/resources/ImagesetManager.h"
#include "support/gui/GuiTest.h"

namespace Gui {
namespace {

using testing::ElementsAre;

const ColourRect kWhite(colour(0xFFFFFFFF));

class Imagesets : public GuiTest {
protected:
    Imageset& Load(const std::string& xml, XMLResourceExistsAction action = XREA_RETURN) {
        mFiles.Write("set.imageset", xml);
        return mImagesets.create("set.imageset", "", action);
    }

    std::string Written(const String& name) const {
        std::ostringstream out;
        mImagesets.writeImagesetToStream(name, out);
        return out.str();
    }

    /// The vertices of the texture area (20, 40) to (60, 80), on a texture of 100 x 200.
    std::vector<Vertex> Draw(const Rect& destination, float rotation = 0, const Rect* clip = nullptr,
                             const ColourRect& colours = kWhite, QuadSplitMode mode = TopLeftToBottomRight) {
        Imageset imageset("drawn", mRenderer.createTexture(Size(100, 200)));
        // Emptied for each call, so that the vertices returned are those of this quad alone.
        mBuffer.reset();
        imageset.defineImage("i", {20, 40, 60, 80}, {}, rotation).draw(mBuffer, destination, clip, colours, mode);
        return mBuffer.vertices;
    }

    static Vector2 At(const Vertex& vertex) { return {vertex.position.x, vertex.position.y}; }

    // With hardware clipping on, the buffer's own region does not cut the vertices; the clipping
    // test turns it off to have them cut.
    void SetUp() override { mBuffer.setUseHardwareClipping(true); }

    ImagesetManager& mImagesets = ImagesetManager::getSingleton();
    RecordingBuffer mBuffer{mRenderer};
};

// The file names no native resolution; the results fit 640 x 480, which gives scales of 1280 / 640
// = 2 and 720 / 480 = 1.5. The width 10 becomes 20, the offset 3 becomes 6, and the height 5
// becomes 7.5, rounded to 8.
TEST_F(Imagesets, AutoScaledImagesFollowTheDisplay) {
    Imageset& imageset = Load(R"(<Imageset Name="s" AutoScaled="true"><Odd/>
                                 <Image Name="i" Width="10" Height="5" XOffset="3"/></Imageset>)");
    EXPECT_TRUE(mLog.Contains("Imageset_xmlHandler::elementStart: Unknown element encountered: Odd"));
    const Image& image = imageset.getImage("i");
    mImagesets.notifyDisplaySizeChanged({1280, 720});
    EXPECT_EQ(image.getSize(), Size(20, 8));
    EXPECT_EQ(image.getOffsets(), Vector2(6, 0));
    imageset.setAutoScalingEnabled(false);
    EXPECT_EQ(image.getSize(), Size(10, 5));
}

// Offsets and rotations of zero are left out of the text. The area from (-1, 2) to (9, 22) is
// written as a position and a size of 10 by 20, and the images do not come out in the order of
// their definition.
TEST_F(Imagesets, WhatIsWrittenReadsBackTheSame) {
    Imageset& imageset = mImagesets.createFromImageFile("s", "a.png", "art");
    imageset.defineImage("bb", {-1, 2, 9, 22}, {0, -4}, 90);
    imageset.defineImage("c", {0, 0, 1, 1}, {});
    const std::string written = Written("s");
    EXPECT_THAT(written, testing::EndsWith(R"(
<Imageset Name="s" Imagefile="a.png" ResourceGroup="art" NativeHorzRes="800" NativeVertRes="600" >
    <Image Name="c" XPos="0" YPos="0" Width="1" Height="1" />
    <Image Name="bb" XPos="-1" YPos="2" Width="10" Height="20" YOffset="-4" Rotation="90" />
</Imageset>
)"));
    Load(written, XREA_REPLACE);
    EXPECT_EQ(Written("s"), written);
}

// The second image named a stops the load, so the first one stays and b is not added. An Image
// outside an Imageset has nothing to be added to and throws.
TEST_F(Imagesets, ADamagedFileKeepsWhatCameBeforeTheFault) {
    EXPECT_EQ(
        Load(R"(<Imageset Name="s"><Image Name="a"/><Image Name="a"/><Image Name="b"/></Imageset>)").getImageCount(),
        1u);
    EXPECT_THROW(Load(R"(<Image Name="a"/>)"), InvalidRequestException);
    EXPECT_TRUE(mLog.Contains("Imageset_xmlHandler::elementImageStart: Attempt to access null object."));
}

// Returning the old imageset and the two refusals announce nothing. Replacing announces the end of
// the old one and then the replacement, with no ResourceCreated.
TEST_F(Imagesets, NameClashesFollowTheActionAndAreAnnounced) {
    for (const char* event : {"ResourceCreated", "ResourceDestroyed", "ResourceReplaced"}) {
        mImagesets.subscribeEvent(event, [this, event](const EventArgs& args) {
            mEvents.push_back(event + (" " + static_cast<const ResourceEventArgs&>(args).resourceName.toUtf8()));
            return true;
        });
    }
    const std::string second = R"(<Imageset Name="s"><Image Name="new"/></Imageset>)";
    Load(R"(<Imageset Name="s"/>)");
    EXPECT_FALSE(Load(second).isImageDefined("new"));
    EXPECT_THROW(Load(second, XREA_THROW), AlreadyExistsException);
    EXPECT_THROW(Load(second, static_cast<XMLResourceExistsAction>(7)), InvalidRequestException);
    EXPECT_TRUE(Load(second, XREA_REPLACE).isImageDefined("new"));
    mImagesets.destroy(mImagesets.get("s"));
    EXPECT_THROW(mImagesets.get("s"), UnknownObjectException);
    EXPECT_THAT(mEvents,
                ElementsAre("ResourceCreated s", "ResourceDestroyed s", "ResourceReplaced s", "ResourceDestroyed s"));
}

// The three calls pass one texture. The second finds s taken and must not destroy the texture as a
// spare; the third must carry it over from the old imageset to the new one.
TEST_F(Imagesets, AClashDoesNotDestroyTheTextureInUse) {
    Texture& texture = mRenderer.createTexture(Size(4, 4));
    for (const auto action : {XREA_RETURN, XREA_RETURN, XREA_REPLACE}) mImagesets.create("s", texture, action);
    EXPECT_EQ(mRenderer.TextureCount(), 1u);
    mImagesets.destroy("s");
    EXPECT_EQ(mRenderer.TextureCount(), 0u);
}

TEST_F(Imagesets, TheTextureIsMadeOnFirstUseAndAMissingPictureDrawsNothing) {
    Imageset& imageset = mImagesets.createFromImageFile("s", "a.png");
    const Image& image = imageset.defineImage("i", {0, 0, 4, 4}, {3, -1});
    EXPECT_EQ(mRenderer.TextureCount(), 0u);

    // An empty size makes the picture count as missing. That failure is not final: once the sizes
    // are cleared, the first draw makes the texture and the second reuses it.
    mRenderer.fileTextureSizes["a.png"] = {};
    image.draw(mBuffer, Rect(10, 10, 14, 14), nullptr, kWhite);
    EXPECT_EQ(mBuffer.getVertexCount(), 0u);

    mRenderer.fileTextureSizes.clear();
    for (int i = 0; i < 2; ++i) image.draw(mBuffer, Rect(10, 10, 14, 14), nullptr, kWhite);
    EXPECT_EQ(mRenderer.TextureCount(), 1u);
    EXPECT_EQ(mBuffer.getActiveTexture(), imageset.getTexture());
    // The destination's corner (10, 10) is moved by the image's offset (3, -1).
    EXPECT_EQ(At(mBuffer.vertices.at(0)), Vector2(13, 9));

    const auto priority = [](const Imageset& set) {
        return static_cast<RecordingTexture*>(set.getTexture())->priority;
    };
    mSystem.SetLoadAsyncEnable(true);
    EXPECT_EQ(priority(imageset), 1);
    EXPECT_EQ(priority(mImagesets.createFromImageFile("later", "b.png")), 0);
}

// Both clips apply: the rectangle cuts 20 of 80 pixels on the left, the buffer's region the lower
// half. Uncut, the texture runs from 0.2 to 0.6 across and from 0.2 to 0.4 down, so it now starts
// at 0.2 + 0.4 / 4 = 0.3 and ends at 0.3. The last quad merely touches the clip's edge and leaves
// nothing.
TEST_F(Imagesets, ClippingCutsTheTextureInProportion) {
    const Rect clip(20, 0, 1000, 1000);
    mBuffer.setUseHardwareClipping(false);
    mBuffer.setClippingRegion({0, 0, 1000, 10});
    const auto vertices = Draw({0, 0, 80, 20}, 0, &clip);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(At(vertices[0]), Vector2(20, 0));
    EXPECT_EQ(At(vertices[5]), Vector2(80, 10));
    EXPECT_FLOAT_EQ(vertices[0].tex_coords.x, 0.3f);
    EXPECT_FLOAT_EQ(vertices[0].tex_coords.y, 0.2f);
    EXPECT_FLOAT_EQ(vertices[5].tex_coords.x, 0.6f);
    EXPECT_FLOAT_EQ(vertices[5].tex_coords.y, 0.3f);
    EXPECT_TRUE(Draw({0, 0, 20, 20}, 0, &clip).empty());
}

TEST_F(Imagesets, QuadsAreSplitEitherWayWithPremultipliedColours) {
    const ColourRect colours(0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    const Vector2 tl(0, 0), tr(8, 0), bl(0, 4), br(8, 4);
    // Indexed by the split mode itself, so the rows have to follow the order of its values.
    const std::vector<Vector2> corners[] = {{tl, bl, br, tr, tl, br}, {tl, bl, tr, tr, bl, br}};
    // The half transparent red 0x80FF0000 becomes 0x80800000, while the opaque colours stay as
    // they are.
    const argb_t tints[] = {0x80800000, 0xFF0000FF, 0xFFFFFFFF, 0xFF00FF00, 0x80800000, 0xFFFFFFFF};
    for (const auto mode : {TopLeftToBottomRight, BottomLeftToTopRight}) {
        const auto vertices = Draw({0, 0, 8, 4}, 0, nullptr, colours, mode);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(At(vertices.at(i)), corners[mode][i]) << mode << " " << i;
            EXPECT_EQ(vertices.at(i).colour_val.getARGB(), tints[i]) << mode << " " << i;
        }
    }
}

// Rounded separately, 10.5 and 30.45 give 11 and 30, 19 rows for a height of 19.95, so the top
// moves to 10. Rotation turns about the centre: at 0.5 degrees the left end of 1000 pixels drops
// by 500 sin 0.5 = 4.4, drawn as 4. At 0.4 degrees the drop would be 3.5, yet the quad is drawn
// unrotated.
TEST_F(Imagesets, EdgesSnapToPixelsKeepingTheHeightStable) {
    const struct {
        Rect destination;
        float rotation;
        Vector2 topLeft, bottomRight;
    } cases[] = {
        {{0.5f, 10.45f, 4.4f, 30.45f}, 0, {1, 10}, {4, 30}},
        {{0, 10.5f, 4, 30.45f}, 0, {0, 10}, {4, 30}},  // plain rounding would lose a row
        {{0, 10.6f, 4, 30.4f}, 0, {0, 11}, {4, 30}},
        {{0, 0, 1000, 10}, 0.4f, {0, 0}, {1000, 10}},
        {{0, 0, 1000, 10}, 0.5f, {0, 4}, {1000, 6}},
        {{0, 0, 1000, 10}, -0.5f, {0, -4}, {1000, 14}},
        {{0, 0, 40, 20}, 90, {10, 30}, {30, -10}},  // counter-clockwise
    };
    for (const auto& c : cases) {
        const auto vertices = Draw(c.destination, c.rotation);
        EXPECT_EQ(At(vertices.at(0)), c.topLeft) << "case " << &c - cases;
        EXPECT_EQ(At(vertices.at(5)), c.bottomRight) << "case " << &c - cases;
    }
}

TEST_F(Imagesets, ImageTextsLoadTheirImagesetButCannotLeaveItsDirectory) {
    mFiles.Write("icons.imageset", R"(<Imageset Name="icons"><Image Name="i"/></Imageset>)");
    EXPECT_EQ(PropertyHelper::imageToString(PropertyHelper::stringToImage(" set:icons  image:i")), "set:icons image:i");
    for (const char* text : {"", "junk", "set:icons image:other", "set:icons", "set:missing image:i"}) {
        EXPECT_EQ(PropertyHelper::stringToImage(text), nullptr) << text;
    }

    // The file does exist, so a null result without a read shows that the name itself is refused.
    mFiles.Write("../secret.imageset", R"(<Imageset Name="../secret"><Image Name="i"/></Imageset>)");
    mFiles.reads = 0;
    EXPECT_EQ(PropertyHelper::stringToImage("set:../secret image:i"), nullptr);
    EXPECT_EQ(mFiles.reads, 0u);
}

}  // namespace
}  // namespace Gui
