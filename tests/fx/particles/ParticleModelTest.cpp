/*
 * Replays generated particle systems in the engine and compares them with a reference model in
 * Python. One script run gives, for each case, the emitter and affector records, the run's
 * settings, three counters per step and the final state of each particle. The engine side reads
 * the records, seeds the random generator with the case's seed, then creates and moves particles
 * step by step without a full particle node. Both sides must draw random numbers in the same
 * order, since one extra draw would shift the values that follow it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "fx/particles/MParticleAffectors.h"
#include "fx/particles/MParticleEmitterNode.h"
#include "fx/particles/MParticleEmitters.h"
#include "support/base/MemoryStream.h"
#include "support/platform/Paths.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

// Systems of every emitter and affector kind, written by the format writer and stepped by the Python model with the
// same seed. Each is run at a small and at a large step.
const char* const kCases = R"(
from formats.particles3d import *
exec(open(MODEL).read())

WORLD = [[2, 0, 0, 0], [0, 2, 0, 0], [0, 0, 2, 0], [1, 2, 3, 1]]
COMMON = dict(emission_rate=12.0, min_life=0.6, max_life=1.7, min_speed=0.5, max_speed=2.0, min_scale=0.5,
              max_scale=1.5, color_a=(1, 0.2, 0, 1), color_b=(0, 0.8, 1, 0.5), min_angular_speed=-1.0,
              max_angular_speed=2.0, min_angular_acceleration=0.0, max_angular_acceleration=0.5, min_angle=0.1,
              max_angle=0.7, min_acceleration=0.2, max_acceleration=0.9, acceleration_direction=(0, -1, 0.5))
AFFECTORS = {
    "curve": (lambda k, e: curve(k), {0: (0, 0, 0), 0.5: (1, 2, 0), 1: (0, 3, 1)}, {}),
    "gravity": (lambda k, e: gravity(), None, {}),
    "alpha": (lambda k, e: alpha(k), {0: 1.0, 1: 0.0}, {}),
    "colour": (lambda k, e: colour(k), {0: (1, 0, 0, 1), 0.4: (0, 1, 0, 0.5), 1: (0, 0, 1, 0)}, {}),
    "size": (lambda k, e: size(k), {0: 0.5, 0.7: 2.0, 1: 1.0}, {}),
    "size_2d": (lambda k, e: size_2d(k), {0: (1, 2, 0), 1: (3, 0.5, 9)}, {}),
    "centrifugal": (lambda k, e: centrifugal(k, e["centre"]), {0: 1.0, 1: 3.0}, {"centre": (0.5, 0, -0.5)}),
    "rotate_axis": (lambda k, e: rotate_axis(k, e["centre"], e["axis"]), {0: 2.0, 1: -1.0},
                    {"centre": (1, 0, 0), "axis": (0, 1, 1)}),
    "noise_size": (lambda k, e: noise_size(k, e["interval"]), {0: (2.0, 1.0), 1: (0.5, 0.1)}, {"interval": 0.12}),
    "uv_serial": (lambda k, e: uv_serial(*e["sheet"]), None, {"sheet": (4, 2, 100, 0)}),
    "uv_random": (lambda k, e: uv_serial(*e["sheet"]), None, {"sheet": (3, 3, 70, 1)}),
}
CASES = [
    ("point", POINT_EMITTER, dict(min_spread=0.2, max_spread=0.9, direction=(0, 0, 1)), ["alpha", "size"]),
    ("plane", PLANE_EMITTER, dict(emitter_space=1, width=3, height=2, axis_u=(1, 0, 1), direction=(0, 1, 0.2)),
     ["colour", "rotate_axis"]),
    ("ellipsoid_surface", ELLIPSOID_EMITTER, dict(on_surface=1, radii=(1, 2, 0.5), mode=SPREAD_DIRECTION, spread=0.6),
     ["centrifugal", "noise_size"]),
    ("ellipsoid_inside", ELLIPSOID_EMITTER, dict(radii=(2, 1, 1), mode=OUTWARD_DIRECTION), ["gravity", "uv_serial"]),
    ("box_inside", BOX_EMITTER, dict(width=2, height=3, depth=4, mode=RANDOM_DIRECTION), ["noise_size", "size_2d"]),
    ("box_faces", BOX_EMITTER, dict(on_faces=1, width=2, height=1, depth=3, first_direction=(9, 9, 9)),
     ["uv_random", "alpha"]),
    ("curve", CURVE_EMITTER, dict(emitter_space=1, points=[(0, 0, 0), (1, 1, 0), (2, 0, 3)]), ["curve", "size_2d"]),
    ("cylinder_surface", CYLINDER_EMITTER, dict(on_surface=1, radius=2, height=3, mode=OUTWARD_DIRECTION),
     ["centrifugal", "uv_serial"]),
    ("cylinder_inside", CYLINDER_EMITTER, dict(emitter_space=1, mode=SPREAD_DIRECTION, spread=0.4,
                                                direction=(1, 0, 0)), ["centrifugal", "gravity"]),
    ("radial_world", POINT_EMITTER, dict(acceleration_direction=(0, 0, 0), max_spread=3.0), ["colour"]),
    ("radial_emitter_space", BOX_EMITTER, dict(emitter_space=1, acceleration_direction=(0, 0, 0), mode=1, spread=1),
     ["size"]),
    ("limited", POINT_EMITTER, dict(max_count=30, emission_rate=40.0), []),
    ("unlimited", PLANE_EMITTER, dict(max_count=NO_LIMIT, emission_rate=30.0, max_life=0.5, min_life=0.2), []),
    ("short_lives", POINT_EMITTER, dict(min_life=-1.0, max_life=0.3, emission_rate=25.0), ["alpha"]),
]
STEPS = {"small": (0.04, 60), "large": (1.25, 5)}
for index, (name, kind, own, affector_names) in enumerate(CASES):
    fields = emitter_fields(kind, **(COMMON | own))
    chosen = [AFFECTORS[a] for a in affector_names]
    model_affectors = [(a.replace("uv_random", "uv_serial"), keys, extra)
                       for a, (write, keys, extra) in zip(affector_names, chosen)]
    for size_name, (dt, steps) in STEPS.items():
        case = name + "_" + size_name
        seed, limit = 1000 + index, 25 if name == "limited" else 8
        limit = 100000 if name != "limited" and name != "unlimited" else limit
        system = System(seed, kind, fields, model_affectors, WORLD, limit)
        trace = b""
        dt32 = single(dt)
        for _ in range(steps):
            system.step(dt32)
            trace += u32(system.emitted, len(system.particles), int(system.playing))
        emit("emitter/" + case, emitter(kind, **(COMMON | own)))
        emit("affectors/" + case, affectors([write(keys, extra) for write, keys, extra in chosen]))
        emit("run/" + case, u32(seed, limit, steps) + f32(dt))
        emit("trace/" + case, trace)
        emit("final/" + case, f32(*[value for p in system.particles for value in state(p)]))
)";

// Reads the 4-byte value at a word index, not a byte offset: index 3 covers bytes 12 to 15. T must
// be four bytes wide and the word must lie inside the data. Copying with memcpy avoids an
// unaligned or wrongly typed access.
template <class T>
T Read(const Bytes& bytes, size_t index) {
    T value;
    std::memcpy(&value, bytes.data() + index * 4, 4);
    return value;
}

// Flattens a particle into the order in which the script writes its own states; the two are
// compared by position alone, so a field added or moved here needs the same change in the Python
// model. Of the UV matrix only the two scale and the two offset entries are taken.
std::vector<float> State(const MParticleAttribute& p) {
    const MMatrix& uv = p.mUVMatrix;
    return {p.mLife,
            p.mAge,
            p.mPosition.x,
            p.mPosition.y,
            p.mPosition.z,
            p.mWorldPosition.x,
            p.mWorldPosition.y,
            p.mWorldPosition.z,
            p.mVelocity.x,
            p.mVelocity.y,
            p.mVelocity.z,
            p.mAngle,
            p.mScale,
            p.mSizeX,
            p.mSizeY,
            float(p.mColor.r),
            float(p.mColor.g),
            float(p.mColor.b),
            float(p.mColor.a),
            uv.m[0][0],
            uv.m[1][1],
            uv.m[2][0],
            uv.m[2][1]};
}

// Must equal the number of values State returns: indices 0 to 14 for life, motion and size, 15 to
// 18 for colour, 19 to 22 for the UV matrix.
constexpr size_t kStateSize = 23;
// Index of red in State's result; green, blue and alpha follow it directly. It selects the wider
// tolerance in the comparison.
constexpr size_t kFirstColour = 15;

}  // namespace

// Runs fourteen systems at two step sizes: 60 steps of 0.04 seconds, and 5 steps of 1.25 seconds,
// where many births and deaths fall into one step.
TEST(ParticleModel, CountsLivesAndMotionFollowTheBruteForceModel) {
    // The model's path is put in front as a Python assignment, because the script opens MODEL on
    // one of its first lines.
    const NamedBytes files =
        RunFormats("MODEL = '" + SourcePath("tests/fx/particles/particle_model.py") + "'\n" + kCases);
    MParticleAttributePool& pool = MParticleAttributePool::GetInstance();
    int cases = 0;
    for (const auto& [key, run] : files) {
        // Each case has five entries in the map. Only its "run/" entry drives the loop, and the
        // other four are fetched by the shared name.
        if (!key.starts_with("run/")) continue;
        // Drops the four characters of "run/", so "run/point_small" becomes "point_small".
        const std::string name = key.substr(4);
        SCOPED_TRACE(name);
        ++cases;

        MSafeRefCountPtr<IMParticleEmitter> emitter;
        MemoryStream emitterIn(files.at("emitter/" + name));
        // The same operator serves both directions: on a stream built from bytes it reads and
        // fills the pointer.
        emitterIn << emitter;
        MVector<MSafeRefCountPtr<IMParticleAffector>> affectors;
        MemoryStream affectorsIn(files.at("affectors/" + name));
        affectorsIn << affectors;
        // Both counts are unsigned, so a sum of zero means that each record was read to its last
        // byte.
        ASSERT_EQ(emitterIn.GetBytesLeft() + affectorsIn.GetBytesLeft(), 0u);

        MParticleEmitterNode node("emitter", emitter, nullptr);
        // Scale 2 and position (1, 2, 3) give the WORLD matrix of the script. The world matrix is
        // brought up to date here, before it is read for the particle space below.
        node.SetLocalScale({2, 2, 2});
        node.SetLocalTrans({1, 2, 3});
        node.UpdateTransformMatrix();
        const MParticleSpace space{node.GetWorldMatrix(), emitter->KeepsParticlesInEmitterSpace()};

        // Seeded right before the run, after the reading and setup, so that the first draw for a
        // birth is the first one of the sequence.
        srand48(Read<uint32_t>(run, 0));
        // The limit is 25 for "limited", below the emitter's own maximum of 30, and 8 for
        // "unlimited", whose emitter has no maximum. The other cases get 100000, which has no
        // effect on them.
        const uint32_t limit = Read<uint32_t>(run, 1), steps = Read<uint32_t>(run, 2);
        // The script steps its model with the same single-precision value, so rounding of the step
        // length adds no difference.
        const float dt = Read<float>(run, 3);
        node.Play();
        MParticleList particles, dead;
        const Bytes& trace = files.at("trace/" + name);
        for (uint32_t step = 0; step < steps; ++step) {
            // Births come first, so new particles are already in the list that MoveParticles walks
            // in this step. Swapping the two calls would leave them one step behind.
            node.CreateParticle(dt, limit, particles);
            MoveParticles(particles, dt, affectors, space, node.GetWorldMatrix(), dead);
            // MoveParticles only gathers the ended particles in this list; giving them back is the
            // caller's task.
            pool.Release(dead);
            // The trace holds three words per step: emitted, alive and playing. Step 4, for
            // example, is at words 12, 13 and 14. Checking in each step shows the first one that
            // differs, not just a wrong end result.
            ASSERT_EQ(node.GetEmittedCount(), Read<uint32_t>(trace, 3 * step)) << "step " << step;
            ASSERT_EQ(particles.size(), Read<uint32_t>(trace, 3 * step + 1)) << "step " << step;
            ASSERT_EQ(node.IsPlaying(), Read<uint32_t>(trace, 3 * step + 2) != 0) << "step " << step;
        }

        const Bytes& final = files.at("final/" + name);
        // Guards the reads below: ten particles must come with 230 floats, or 920 bytes.
        ASSERT_EQ(final.size() / 4, particles.size() * kStateSize);
        size_t index = 0;
        for (const auto& particle : particles) {
            const std::vector<float> actual = State(*particle);
            // The index runs on over all particles, so dividing it by the state size gives the
            // particle's number in the message.
            for (size_t field = 0; field < kStateSize; ++field, ++index) {
                const float expected = Read<float>(final, index);
                // Colour channels may be off by 1. Other fields get 0.002 times the expected size,
                // but never less than 0.002: an expected 50 allows 0.1, while 0.3 allows 0.002.
                const float tolerance = field >= kFirstColour && field < kFirstColour + 4
                                            ? 1.0f
                                            : 2e-3f * std::max(1.0f, std::abs(expected));
                EXPECT_NEAR(actual[field], expected, tolerance)
                    << "field " << field << " of particle " << index / kStateSize;
            }
        }
        // The survivors go back too, because all cases draw on the same pool.
        pool.Release(particles);
    }
    // Keeps the test from passing on an empty or shortened script result: fourteen systems times
    // two step sizes.
    EXPECT_EQ(cases, 28);
}
