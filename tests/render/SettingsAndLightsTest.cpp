/*
 * Checks that setting changes reach their listeners and that lights are built and stored
 * correctly. Listeners append to a shared list, which shows who heard what and in which order.
 * Lights are compared as bytes: StoredLight builds the expected record by hand and Written streams
 * the real one, so a change to the stored layout shows up here. The cone cosines are not in the
 * record and are checked on the object.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <numbers>

#include "render/EngineSettings.h"
#include "render/LightData.h"
#include "support/base/MemoryStream.h"

namespace Fennibar {
namespace {

using testing::ElementsAre;

constexpr float kHalfTurn = std::numbers::pi_v<float>;

// The tag makes one number carry both listener and value: 201 means the second listener heard 1.
struct Recorder : IMListener<float> {
    Recorder(std::vector<float>& heard, float tag) : heard(heard), tag(tag) {}
    void OnSwitch(float value) override { heard.push_back(tag + value); }

    std::vector<float>& heard;
    float tag;
};

TEST(EngineSettings, LivingListenersHearOfEachChangeInOrder) {
    std::vector<float> heard;
    MRefCountPtr<IMListener<float>> first = MakeRefCounted<Recorder>(heard, 100.0f);
    const MRefCountPtr<IMListener<float>> second = MakeRefCounted<Recorder>(heard, 200.0f);
    MFloatObserver setting(0);
    setting.Register(first);
    setting.Register(second);
    EXPECT_THROW(setting.Register(first), MAssertException);

    // The setting already is 0, so nobody hears of this call.
    setting.Switch(0);
    setting.Switch(1);
    // This drops the last reference. The observer does not keep its listeners alive, so the next
    // change adds 202 but no 102.
    first = {};
    setting.Switch(2);
    EXPECT_THAT(heard, ElementsAre(101, 201, 202));
}

TEST(EngineSettings, TextureScalesFollowTheResolutionUntilReleased) {
    MEngineSettings* settings = MEngineSettings::GetInstance();
    settings->mTextureResolution.Switch(MEngineSettings::TR_Low);
    EXPECT_EQ(settings->GetTextureScale(), 0.25f);
    EXPECT_EQ(settings->GetTextureAreaScale(), 0.0625f);
    settings->mTextureResolution.Switch(MEngineSettings::ETextureResolution{3});
    EXPECT_THROW(settings->GetTextureAreaScale(), MAssertException);

    MEngineSettings::ReleaseAll();
    // Asks for the instance anew, since ReleaseAll has ended the one that settings points to.
    EXPECT_EQ(MEngineSettings::GetInstance()->GetTextureScale(), 1.0f);
}

/// A present light as it is stored: the flag, the type, and 25 floats.
std::vector<unsigned char> StoredLight(uint8_t type, const std::array<float, 25>& fields) {
    // Flag and type take four bytes each and the floats 100, which makes 108. The vector starts
    // zeroed, so setting the low byte of a word is enough.
    std::vector<unsigned char> bytes(108);
    bytes[0] = 1;
    bytes[4] = type;
    std::memcpy(&bytes[8], fields.data(), sizeof(fields));
    return bytes;
}

// Takes the pointer by value, so that callers may pass const ones while WriteStreamed gets a
// modifiable one.
std::vector<unsigned char> Written(LightDataPtr light) {
    return WriteStreamed(light);
}

TEST(LightData, MakersFillTheFieldsOfTheirType) {
    const MLinearColor c(1, 2, 3, 4);
    const MVector3 position(5, 6, 7), direction(0, -9, 0);
    const auto spot = MakeSpotLight(c, position, direction, 8, kHalfTurn / 2, kHalfTurn, 3);
    // Position, direction, range, falloff, attenuation.
    const std::tuple<LightDataPtr, uint8_t, std::array<float, 11>> cases[] = {
        {MakePointLight(c, position, 8), 1, {5, 6, 7, 0, 0, 0, 8, 1, 1, 0, 0}},
        {spot, 2, {5, 6, 7, 0, -1, 0, 8, 3, 1, 0, 0}},
        {MakeDirectionalLight(c, direction), 3, {0, 0, 0, 0, -1, 0, 0, 1, 1, 0, 0}},
        {MakeAmbientLight(c), 4, {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {MakeRangeDirectionalLight(c, direction, position, 10, 11, 12), 5, {5, 6, 7, 0, -1, 0, 0, 1, 10, 11, 12}},
    };
    for (const auto& [light, type, rest] : cases) {
        // The colour fills the first twelve floats, three times over, and the row's eleven follow
        // from index 12. The last two stay zero.
        std::array<float, 25> fields{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
        std::copy(rest.begin(), rest.end(), &fields[12]);
        EXPECT_EQ(Written(light), StoredLight(type, fields)) << +type;
    }
    // The angles are halved before the cosine: a quarter turn gives cos 45° = 0.7071, and a half
    // turn gives cos 90° = 0.
    EXPECT_NEAR(spot->mCosHalfInner, 0.70710678, 1e-6);
    EXPECT_NEAR(spot->mCosHalfOuter, 0, 1e-6);
}

TEST(LightData, ReadingASpotDerivesItsConeAndOnlyAWholeLightReplacesOne) {
    auto stored = StoredLight(
        2,
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, kHalfTurn / 2, kHalfTurn});
    LightDataPtr light;
    EXPECT_THAT(Written(light), ElementsAre(0, 0, 0, 0));
    MemoryStream whole(stored);
    whole << light;
    EXPECT_NEAR(light->mCosHalfInner, 0.70710678, 1e-6);
    EXPECT_NEAR(light->mCosHalfOuter, 0, 1e-6);
    EXPECT_EQ(Written(light), stored);

    const LightDataPtr before = light;
    // With 107 bytes the stream ends inside the last float, so a reader that replaced the light
    // before finishing would fail the comparison below. A zero flag leaves the light alone too.
    stored.pop_back();
    MemoryStream cut(stored), absent({0, 0, 0, 0});
    EXPECT_THROW(cut << light, MIOException);
    absent << light;
    EXPECT_EQ(light, before);
}

}  // namespace
}  // namespace Fennibar
