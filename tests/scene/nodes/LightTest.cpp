/*
 * Covers light nodes that carry their light into the world and may drive a fixed pipeline light,
 * the moveable lights that MStaticLightInfo keeps by id, and the edge light settings. For the
 * fixed pipeline a driver is installed that writes its calls into a text log, so a comparison
 * checks the calls, their arguments and their order. The moveable lights are tested one at a time
 * first, then summed into a packed colour, and last as a stream whose bytes are built by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/log/MAssert.h"
#include "render/RSI.h"
#include "scene/lights/MGobalEdgeLightSetting.h"
#include "scene/lights/MLightNode.h"
#include "scene/lights/MStaticLightInfo.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "support/base/MemoryStream.h"
#include "support/render/LightSwitches.h"

namespace Fennibar {
namespace {

constexpr float kPi = 3.14159265f;

/// A device with the fixed pipeline in the render system's place, which writes down the light calls.
class LightCalls : public InstalledDriver {
public:
    bool HasFixedPipeline() override { return true; }
    // The position is enough to tell a light sent from its local data from one sent after the node
    // has moved.
    void SetLight(uint32_t index, const SLightData& light) override {
        mLog += MString::Printf("set %u at %g,%g,%g;", index, light.mPosition.x, light.mPosition.y, light.mPosition.z);
    }
    void LightEnable(uint32_t index, bool enable) override { mLog += MString::Printf("on %u %d;", index, enable); }
    void SetGlobalAmbientLight(uint32_t color) override { mLog += MString::Printf("ambient %08x;", color); }

    MString mLog;
};

// Fields other than type and colour keep their defaults, and each test fills in what it needs.
SLightData Light(uint32_t type, MLinearColor color = {1, 1, 1, 1}) {
    SLightData light;
    light.mType = type;
    light.mColor = color;
    return light;
}

TEST(LightNode, CarriesItsLightIntoTheWorldWithoutTheModelStage) {
    SLightData spot = Light(LT_Spot);
    spot.mPosition = {1, 0, 0};
    spot.mDirection = {0, 0, 2};
    const auto parent = MakeRefCounted<MSceneNode>("parent", SNT_Asset, SNMT_Model);
    parent->SetLocalTrans({0, 10, 0});
    const auto node = MakeRefCounted<MLightNode>("light", spot);
    node->_SetParent(parent.Get(), false, nullptr, MMatrix::Identity);
    parent->_AddChild(MSceneNodePtr(node));
    MMatrix turn;  // a quarter turn about y
    MatrixRotationAxis(turn, MVector3::UNIT_Y, kPi / 2);
    node->SetLocalRotation(turn);
    node->SetLocalTrans({0, 0, 5});
    // The offset is far larger than the others, so that it would stand out in the world position
    // if the model stage were applied to the light.
    node->SetModelTrans({100, 100, 100});
    parent->UpdateNodeByElapseTime(0, false);

    MVector3 turnedPosition;
    MVector3 turnedDirection;
    // Transforming as normals applies the turn without a translation. The expected values come
    // from the same matrix, so the test does not depend on which way a positive angle turns.
    Vec3TransformNormal(turnedPosition, {1, 0, 0}, turn);
    Vec3TransformNormal(turnedDirection, {0, 0, 2}, turn);
    const SLightData& world = node->GetWorldLightData();
    EXPECT_NEAR(world.mPosition.x, turnedPosition.x, 1e-5);
    // The parent adds 10 in y and the node's own translation 5 in z, both after the turn.
    EXPECT_NEAR(world.mPosition.y, 10 + turnedPosition.y, 1e-5);
    EXPECT_NEAR(world.mPosition.z, 5 + turnedPosition.z, 1e-5);
    EXPECT_NEAR(world.mDirection.x, turnedDirection.x, 1e-5);
    EXPECT_NEAR(world.mDirection.z, turnedDirection.z, 1e-5);
    // The local light stays as it was given; the world data is a separate result.
    EXPECT_EQ(node->GetLocalLightData().mPosition.x, 1);
    EXPECT_EQ(node->GetNodeType(), SNT_Light);
    EXPECT_EQ(node->GetMacroType(), SNMT_Light);
}

TEST(LightNode, DrivesAFixedPipelineLight) {
    LightCalls calls;
    SLightData point = Light(LT_Point);
    point.mPosition = {1, 2, 3};
    const auto node = MakeRefCounted<MLightNode>("light", point);
    // Switching on sends the light at once, before any update, and so at (1,2,3).
    node->SetFixPipeLineLight(true, 2);
    node->SetLocalTrans({1, 0, 0});
    // The update moves the light to (2,2,3) and sends it again to slot 2, followed by another
    // enable.
    node->UpdateNodeByElapseTime(0, false);
    node->SetFixPipeLineLight(false, 2);
    EXPECT_EQ(calls.mLog, "set 2 at 1,2,3;on 2 1;set 2 at 2,2,3;on 2 1;on 2 0;");

    calls.mLog.clear();
    const auto ambient = MakeRefCounted<MLightNode>("ambient", Light(LT_Ambient, {1, 0.5f, 0, 1}));
    ambient->SetFixPipeLineLight(true, 0);
    ambient->SetFixPipeLineLight(false, 0);
    // An ambient light takes no slot but sets the global colour, packed as alpha, red, green,
    // blue. Green 0.5 x 255 = 127.5 is cut to 127, or 7f, and switching off writes zero.
    EXPECT_EQ(calls.mLog, "ambient ffff7f00;ambient 00000000;");
}

TEST(LightNode, PutsItsLightBackWhenTheRenderSystemIsRebuilt) {
    LightCalls calls;
    const auto on = MakeRefCounted<MLightNode>("on", Light(LT_Point));
    const auto off = MakeRefCounted<MLightNode>("off", Light(LT_Point));
    on->SetFixPipeLineLight(true, 1);
    // Drops the calls made by switching on, so that the log holds just what the rebuild sends.
    calls.mLog.clear();
    MResourceManager::GetInstance()->InitAllResource(true);
    // The light that was off adds nothing to the log, though it too is alive during the rebuild.
    EXPECT_EQ(calls.mLog, "set 1 at 0,0,0;on 1 1;");
}

TEST(LightNode, LeavingTheSceneSwitchesItsFixedPipelineLightOff) {
    LightCalls calls;
    // Both scene managers must behave alike. The recorder outlives each of them, so it is there
    // for whatever they do to the lights.
    for (const bool octree : {false, true}) {
        std::unique_ptr<IMSceneManager> scene;
        if (octree) {
            scene = std::make_unique<MOctreeSceneManager>(MBox(MVector3(-64, -64, -64), MVector3(64, 64, 64)), 3);
        } else {
            scene = std::make_unique<MDefaultSceneManager>();
        }
        const auto lit = MakeRefCounted<MLightNode>("lit", Light(LT_Point));
        const auto unlit = MakeRefCounted<MLightNode>("unlit", Light(LT_Point));
        ASSERT_TRUE(scene->AddSceneNode(lit, 0));
        ASSERT_TRUE(scene->AddSceneNode(unlit, 0));
        lit->SetFixPipeLineLight(true, 3);
        // Forgets the switching on, so that the removals below are judged by their own calls.
        calls.mLog.clear();
        EXPECT_TRUE(scene->RmvSceneNode(unlit));
        EXPECT_EQ(calls.mLog, "") << "a light that was off stays so";
        EXPECT_TRUE(scene->RmvSceneNode(lit));
        EXPECT_EQ(calls.mLog, "on 3 0;") << (octree ? "octree" : "flat");
        EXPECT_FALSE(lit->IsFixPipeLineLightEnabled());
        // Removal resets the slot from 3 to 0 along with the switch, so the node keeps no claim on
        // the slot it left.
        EXPECT_EQ(lit->GetFixPipeLineLightIndex(), 0);
    }
}

TEST(LightNode, OnADeviceWithoutTheFixedPipelineALightKeepsItsSwitchAndTouchesNothing) {
    const InstalledDriver driver;
    for (const uint32_t type : {LT_Point, LT_Ambient}) {
        const auto node = MakeRefCounted<MLightNode>("light", Light(type));
        node->SetFixPipeLineLight(true, 2);
        EXPECT_TRUE(node->IsFixPipeLineLightEnabled()) << type;
        EXPECT_EQ(node->GetFixPipeLineLightIndex(), 2) << type;
        // The move, the rebuild and the switching off are the steps that talk to the device in the
        // tests above. Here they just have to run through.
        node->SetLocalTrans({1, 0, 0});
        node->UpdateNodeByElapseTime(0, false);
        MResourceManager::GetInstance()->InitAllResource(true);
        node->SetFixPipeLineLight(false, 2);
        EXPECT_FALSE(node->IsFixPipeLineLightEnabled()) << type;
    }
}

TEST(LightNode, WithoutARenderSystemTheFixedPipelineAsserts) {
    // A precondition: with a driver still installed, the call below would not meet the missing
    // render system.
    ASSERT_EQ(gRenderSystem, nullptr);
    const auto node = MakeRefCounted<MLightNode>("light", Light(LT_Point));
    EXPECT_THROW(node->SetFixPipeLineLight(true, 0), MAssertException);
}

TEST(MoveableLights, EachKindReachesWhereItShould) {
    SLightData point = Light(LT_Point, {1, 0.5f, 0.25f, 0.5f});
    point.mRange = 10;
    SLightData box = Light(LT_RangeDirectional);
    box.mDirection = {0, -1, 0};
    // For this type the attenuation holds the edge lengths of the box. An edge of 4 reaches 2 to
    // each side, so x = 1.9 is lit and x = 2 is not.
    box.mAttenuation[0] = box.mAttenuation[1] = box.mAttenuation[2] = 4;
    SLightData spot = Light(LT_Spot);
    spot.mPosition = {0, 10, 0};
    spot.mDirection = {0, -1, 0};
    spot.mRange = 20;
    // The cone is stored as cosines of its half angles, here 45 degrees for the outer edge and
    // 22.5 for the inner.
    spot.mCosHalfOuter = std::cos(kPi / 4);
    spot.mCosHalfInner = std::cos(kPi / 8);
    spot.mAttenuation[0] = 2;
    // The surface faces up, so a light at y = -5 is behind it and adds nothing, although it is
    // well within range.
    const MVector3 up{0, 1, 0};
    const struct {
        const char* what;
        const SLightData& light;
        MVector3 lightAt;
        MVector3 surface;
        float red;
    } cases[] = {
        // 1 - 5 / 10 = 0.5 of the colour, times the alpha of 0.5
        {"point halfway", point, {0, 5, 0}, {0, 0, 0}, 0.25f},
        {"point at its range", point, {0, 10, 0}, {0, 0, 0}, 0},
        {"point behind the surface", point, {0, -5, 0}, {0, 0, 0}, 0},
        {"box, inside", box, {0, 0, 0}, {1.9f, 0, 0}, 1},
        {"box, on its edge", box, {0, 0, 0}, {2, 0, 0}, 0},
        // inside the inner cone: 1 / constant attenuation 2
        {"spot straight below", spot, {0, 10, 0}, {0, 0, 0}, 0.5f},
        {"spot, outside the cone", spot, {0, 10, 0}, {11, 0, 0}, 0},
    };
    const MStaticLightInfo info;
    for (const auto& c : cases) {
        SLightData light = c.light;
        // The table's position replaces the one set above, which lets one light serve several
        // rows.
        light.mPosition = c.lightAt;
        // Starting from zero makes the red read below the share of this light alone.
        MLinearColor sum{0, 0, 0, 0};
        info.CalcMoveLight(sum, light, c.surface, up);
        EXPECT_NEAR(sum.r, c.red, 1e-5) << c.what;
    }
}

TEST(MoveableLights, PhongLightingSumsThemAtHalfIntensity) {
    MStaticLightInfo info;
    // Red 0.5 becomes 127, or 7f, in the alpha byte. The other channels differ from it, so taking
    // the wrong one would show.
    EXPECT_EQ(info.CalcPhongLighting({}, {0, 1, 0}, {0.5f, 0.9f, 0.9f, 0.1f}, false), 0x7f000000u)
        << "without lights only the alpha, taken from red";

    SLightData point = Light(LT_Point, {1, 0.5f, 0, 1});
    // At 5 of a range of 10 the light arrives at half strength, 0.5 red and 0.25 green. Two of
    // them sum to 1 and 0.5, which the final halving brings to 0.5 and 0.25.
    point.mPosition = {0, 5, 0};
    point.mRange = 10;
    EXPECT_TRUE(info.AddMoveableLight(3, MakeSafeRefCounted<SLightData>(point)));
    EXPECT_TRUE(info.AddMoveableLight(1, MakeSafeRefCounted<SLightData>(point)));
    // An id that is taken is refused, not overwritten; replacing is a call of its own.
    EXPECT_FALSE(info.AddMoveableLight(1, MakeSafeRefCounted<SLightData>(point)));
    // Two lights each give half their colour; half of the sum is a quarter... of 255 x 1 = 127 red, 63 green.
    EXPECT_EQ(info.CalcPhongLighting({}, {0, 1, 0}, {1, 0, 0, 0}, false), 0xff7f3f00u);

    EXPECT_TRUE(info.RmvMoveableLight(3));
    EXPECT_FALSE(info.RmvMoveableLight(3));
    EXPECT_FALSE(info.GetMoveableLight(3));
    // Replacing demands a light and asserts on an empty pointer, but the id need not exist yet: 7
    // is new below.
    EXPECT_THROW(info.ReplaceMoveableLight(1, {}), MAssertException);
    info.ReplaceMoveableLight(7, MakeSafeRefCounted<SLightData>(point));
    EXPECT_TRUE(info.GetMoveableLight(7));
}

void Put(std::vector<unsigned char>& bytes, uint32_t value) {
    // The low byte goes first, so 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Writes the float's bit pattern, not its converted value: 1.0f goes out as 0x3f800000. The
// argument's type picks the overload, which is why the callers write 2u for a count and 0.0f for a
// number.
void Put(std::vector<unsigned char>& bytes, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put(bytes, bits);
}

/// A light record as the stream form lays it out, type first.
void PutLight(std::vector<unsigned char>& bytes, uint32_t type, float red) {
    // One type, 12 colour floats, 6 for position and direction, 5 for range, falloff and
    // attenuation and 2 angles make 26 words, or 104 bytes.
    Put(bytes, type);
    const float colors[12] = {red, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (float f : colors) Put(bytes, f);
    for (int i = 0; i < 6; ++i) Put(bytes, 0.0f);                  // position, direction
    for (float f : {5.0f, 1.0f, 1.0f, 0.0f, 0.0f}) Put(bytes, f);  // range, falloff, attenuation
    Put(bytes, kPi / 2);                                           // theta
    Put(bytes, kPi);                                               // phi
}

TEST(MoveableLights, StreamTheirMapWithOptionalLights) {
    std::vector<unsigned char> bytes;
    // The map starts with its count. Each entry is an id, then 1 and a light record, or 0 and
    // nothing more.
    Put(bytes, 2u);
    Put(bytes, 4u);
    Put(bytes, 1u);
    PutLight(bytes, LT_Spot, 0.5f);
    // A negative id is written as its two's complement, fffffffe for -2.
    Put(bytes, static_cast<uint32_t>(-2));
    Put(bytes, 0u);

    MStaticLightInfo info;
    // Ids 4 and 9 exist before reading. The stream replaces 4, adds -2 and leaves 9 alone, which
    // makes three entries.
    info.AddMoveableLight(4, MakeSafeRefCounted<SLightData>());
    info.AddMoveableLight(9, MakeSafeRefCounted<SLightData>());
    MemoryStream in(bytes);
    in << info;
    ASSERT_EQ(info.GetMoveableLights().size(), 3u);
    const LightDataPtr spot = info.GetMoveableLight(4);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->mColor.r, 0.5f);
    // The angles are halved on reading: phi of pi gives cos(pi / 2) = 0, and theta of pi / 2 gives
    // cos(pi / 4).
    EXPECT_NEAR(spot->mCosHalfOuter, 0, 1e-6);
    EXPECT_NEAR(spot->mCosHalfInner, std::cos(kPi / 4), 1e-6);
    EXPECT_TRUE(info.GetMoveableLights().contains(-2));
    EXPECT_FALSE(info.GetMoveableLight(-2));

    // Id 9 did not come from the stream, so it goes before the bytes are compared.
    info.RmvMoveableLight(9);
    MemoryStream out;
    out << info;
    std::vector<unsigned char> expected;
    Put(expected, 2u);
    // The input had 4 before -2; the output is sorted by id, so the expected bytes are built in
    // the other order.
    Put(expected, static_cast<uint32_t>(-2));
    Put(expected, 0u);
    Put(expected, 4u);
    Put(expected, 1u);
    PutLight(expected, LT_Spot, 0.5f);
    EXPECT_EQ(out.Bytes(), expected) << "ascending ids, 104 bytes a light and no cosines";

    std::vector<unsigned char> tooMany;
    // The count promises 1000 entries but no bytes follow, and reading has to fail with an
    // exception.
    Put(tooMany, 1000u);
    MemoryStream shortIn(tooMany);
    EXPECT_ANY_THROW(shortIn << info);
}

TEST(EdgeLight, ConfigurationSetsOrSwitchesOffEachPair) {
    MGobalEdgeLightSetting setting;
    EXPECT_EQ(setting.mFirstStrength, 1.2f);
    EXPECT_EQ(setting.mSecondColor.g, 1.0f);
    // The colour is packed with alpha on top: 80 gives 128 / 255 and ff gives a red of 1.
    setting.ConfigureFirst(2, 0x80ff0000u);
    // A strength of 0 switches the pair off. That shows as a colour alpha of 0, despite the ff
    // passed in, while the strength reads 0.9.
    setting.ConfigureSecond(0, 0xffffffffu);
    EXPECT_EQ(setting.mFirstStrength, 2);
    EXPECT_EQ(setting.mFirstColor.r, 1);
    EXPECT_NEAR(setting.mFirstColor.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(setting.mSecondStrength, 0.9f);
    EXPECT_EQ(setting.mSecondColor.a, 0);
}

}  // namespace
}  // namespace Fennibar
