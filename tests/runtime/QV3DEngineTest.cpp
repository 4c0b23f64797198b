/*
 * Checks the volume curve of the 3D bridge, and that Destroy without an instance does no harm.
 */
#include "runtime/QV3DEngine.h"

#include <gtest/gtest.h>

namespace Zandrel {
namespace {

TEST(ThreeDBridge, VolumesAboveAQuietOneAreMappedOntoTheUpperHalf) {
    // From the threshold on, v becomes 0.5 + v / 2, so 0.2 gives 0.6; 0.04 passes unchanged.
    const struct {
        float volume, expected;
    } cases[] = {
        {0.04f, 0.04f}, {0.0f, 0.0f},    {0.2f, 0.6f},
        {1.0f, 1.0f},   {0.05f, 0.525f},  // the float nearest 0.05 lies above the double 0.05
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(QV3DEngine::Get3DVolume(c.volume), c.expected) << c.volume;
}

TEST(ThreeDBridge, WithoutAGameNothingIsDriven) {
    EXPECT_EQ(QV3DEngine::GetInstance(), nullptr);
    QV3DEngine::Destroy();
    EXPECT_EQ(QV3DEngine::GetInstance(), nullptr);
}

}  // namespace
}  // namespace Zandrel
