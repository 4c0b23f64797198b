// Attack-effect files and attack-event descriptors, against the bytes of the Python writer in tools/formats/attack.py.

#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "fx/attack/MAttackEffectResManager.h"
#include "support/fx/AttackFiles.h"

using namespace Fennibar;

namespace {

// Being a call, it can sit inside EXPECT_EQ: the macro would split a bare braced list at its
// commas, but not what stands between parentheses.
MVector3 V(float x, float y, float z) {
    return {x, y, z};
}

}  // namespace

// Sets the fields away from their defaults and mostly to different numbers, so two fields read in
// the wrong order show up as wrong values. Each getter is checked against the Python argument, and
// the final byte comparison then covers the write side.
TEST(AttackEffectFile, ReadsEveryFieldThePythonWriterWrites) {
    const Bytes file = RunAttackFormats(R"(
flight = FlightHit(flight_effect_file="/effect/火球.amd", from_target_to_emit_point=True, hit_effect_on_emit_point=True,
                   emit_point_random_radius=1.5, flight_delay=0.25, flight_prepare=0.125, flight_max_life=4.0,
                   flight_last=0.75, flight_fade_out=0.5, strategy=Helix(2.0, 3.0, 4.0, 5.0, 0.25, 0.75, reserved=7),
                   hit_effect_file="/effect/burst.amd", hit_delay=0.0625, hit_max_life=1.5, hit_action="knock",
                   hit_face_fly_dir=False, reserved=9)
emit("file", AttackEffect(flight, emit_delay=0.2, emit_effect_count=3, emit_effect_interval=0.4, reserved=11).encode())
)")["file"];
    const MAttackEffectDataPtr data = ReadAttackEffect(file);
    // ASSERT ends the test here on a null pointer. An EXPECT would go on and dereference it in the
    // next line.
    ASSERT_TRUE(data);
    const MAttackEffectFlightHitData& flight = data->GetFlightHitData();
    EXPECT_EQ(flight.GetFlightEffectFile(), "/effect/火球.amd");
    EXPECT_TRUE(flight.IsFlightEffectFromTargetToEmitPoint());
    EXPECT_TRUE(flight.IsHitEffectOnEmitPoint());
    EXPECT_EQ(flight.GetEmitPointRandomRadius(), 1.5f);
    EXPECT_EQ(flight.GetFlightEffectDelayTime(), 0.25f);
    EXPECT_EQ(flight.GetFlightEffectPrepareTime(), 0.125f);
    EXPECT_EQ(flight.GetFlightEffectMaxLifeTime(), 4.0f);
    EXPECT_EQ(flight.GetFlightEffectLastTime(), 0.75f);
    EXPECT_EQ(flight.GetFlightEffectFadeOutTime(), 0.5f);
    EXPECT_EQ(flight.GetHitEffectFile(), "/effect/burst.amd");
    EXPECT_EQ(flight.GetHitEffectDelayTime(), 0.0625f);
    EXPECT_EQ(flight.GetHitEffectMaxLifeTime(), 1.5f);
    EXPECT_EQ(flight.GetHitAction(), "knock");
    EXPECT_FALSE(flight.IsHitEffectFaceFlyDir());
    // The reserved numbers differ by level: 7 in the strategy, 9 in the flight record and 11 in
    // the effect. A reader that took one level's number for another's would fail one of the three
    // checks.
    EXPECT_EQ(flight.GetReserved(), 9);
    // 0.2 and 0.4 have no exact binary form, so this exact comparison holds only if the file
    // stores the same nearest single-precision value that the C++ literal has.
    EXPECT_EQ(data->GetEmitDelayTime(), 0.2f);
    EXPECT_EQ(data->GetEmitEffectCount(), 3u);
    EXPECT_EQ(data->GetEmitEffectInterval(), 0.4f);
    EXPECT_EQ(data->GetReserved(), 11);

    const MFlightStrategyDataPtr strategy = flight.GetFlightStrategy();
    ASSERT_TRUE(strategy);
    // The type must be settled before the cast below. A static_cast checks nothing at run time, so
    // casting another kind to the helix record would read members that are not there.
    ASSERT_EQ(strategy->GetType(), AEFT_Helix);
    const auto& helix = static_cast<const MHelixFlightStrategyData&>(*strategy);
    EXPECT_EQ(helix.GetInitVelocity(), 2.0f);
    EXPECT_EQ(helix.GetAcceleration(), 3.0f);
    EXPECT_EQ(helix.GetHelixSpeed(), 4.0f);
    EXPECT_EQ(helix.GetHelixMaxRadius(), 5.0f);
    EXPECT_EQ(helix.GetHelixMaxRadiusStartTimePrecentage(), 0.25f);
    EXPECT_EQ(helix.GetHelixMaxRadiusEndTimePrecentage(), 0.75f);
    EXPECT_EQ(helix.GetKindReserved(), 7);

    // The library writes back the very bytes.
    EXPECT_EQ(WriteAttackEffect(data), file);
}

// Writes one file for each of six kinds and takes it through three checks: a strategy exists, its
// type is the expected one, and writing it gives the same bytes. The byte comparison also covers
// values that no getter is asked for here, such as the link's reserved 3.
TEST(AttackEffectFile, EveryFlightKindReadsAndWritesTheWritersBytes) {
    const NamedBytes files = RunAttackFormats(R"(
kinds = {"straight": Straight(2.0, 0.5), "link": Link(reserved=3), "meteor": Meteor(50.0, 5.0, 20.0),
         "projectile": Projectile(3.0, 0.0, 6.0, 1.5), "helix": Helix(), "missile": Missile(4.0, 2.0, 12.0)}
for name, kind in kinds.items():
    emit(name, AttackEffect(FlightHit(strategy=kind)).encode())
)");
    const struct {
        const char* name;
        EAttackEffectFlightType type;
    } cases[] = {{"straight", AEFT_Straight},     {"link", AEFT_Link},   {"meteor", AEFT_Meteor},
                 {"projectile", AEFT_Projectile}, {"helix", AEFT_Helix}, {"missile", AEFT_Missile}};
    for (const auto& c : cases) {
        const MAttackEffectDataPtr data = ReadAttackEffect(files.at(c.name));
        // A missing strategy ends the whole test, not just this turn of the loop, because the next
        // line dereferences it. The streamed name tells which kind failed.
        ASSERT_TRUE(data->GetFlightHitData().GetFlightStrategy()) << c.name;
        EXPECT_EQ(data->GetFlightHitData().GetFlightStrategy()->GetType(), c.type) << c.name;
        EXPECT_EQ(WriteAttackEffect(data), files.at(c.name)) << c.name;
    }
    // The effect data is a temporary that goes at the end of the statement. The lambda returns the
    // counted pointer by value, which keeps the strategy itself alive for the caller.
    const auto strategy = [&](const char* name) {
        return ReadAttackEffect(files.at(name))->GetFlightHitData().GetFlightStrategy();
    };
    // The pointer is kept in a variable of its own because the reference below points into the
    // record. Casting straight from the call's result would let the temporary pointer go and could
    // leave that reference dangling. The projectile and missile follow the same pattern.
    const MFlightStrategyDataPtr meteorRecord = strategy("meteor");
    const auto& meteor = static_cast<const MMeteorStrategyData&>(*meteorRecord);
    // The third argument of Meteor(50.0, 5.0, 20.0) is the height. A reader that mixed up the
    // order of the floats would give 50 or 5 here.
    EXPECT_EQ(meteor.GetEmitHeight(), 20.0f);
    const MFlightStrategyDataPtr projectileRecord = strategy("projectile");
    const auto& projectile = static_cast<const MProjectileFlightStrategyData&>(*projectileRecord);
    EXPECT_EQ(projectile.GetProjectileHeight(), 6.0f);
    EXPECT_EQ(projectile.GetProjectileOffsetAngle(), 1.5f);
    const MFlightStrategyDataPtr missileRecord = strategy("missile");
    const auto& missile = static_cast<const MMissileFlightStrategyData&>(*missileRecord);
    EXPECT_EQ(missile.GetRandomFlightDistance(), 12.0f);
    EXPECT_EQ(missile.GetInitVelocity(), 4.0f);
}

// Fresh data has no flight strategy, and writing it asserts rather than producing a file without
// one. Once a straight strategy is set, the defaults must agree with the Python writer's byte for
// byte.
TEST(AttackEffectFile, DefaultDataNeedAStrategyAndThenRoundTrip) {
    const MAttackEffectDataPtr data = MakeSafeRefCounted<MAttackEffectData>();
    EXPECT_THROW(WriteAttackEffect(data), MAssertException);

    data->GetFlightHitData().SetFlightStrategy(MFlightStrategyData::CreateFlightStrategyData(AEFT_Straight));
    const Bytes file = WriteAttackEffect(data);
    // The header is 18 bytes: a four-byte little-endian length of 6, the six letters of the
    // signature, then the two version numbers 1 and 19. The damaged files in a later test rely on
    // these offsets, 10 and 14 for the numbers and 18 for what follows.
    const Bytes opening = {6, 0, 0, 0, 'M', 'M', '.', 'A', 'T', 'E', 1, 0, 0, 0, 19, 0, 0, 0};
    // This has to stop the test when the file is too short, since the next line forms an iterator
    // 18 bytes past its beginning.
    ASSERT_GE(file.size(), opening.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + opening.size()), opening);
    // The Python writer's default file is the same: defaults agree field by field.
    EXPECT_EQ(file, RunAttackFormats(R"(emit("file", AttackEffect().encode()))")["file"]);

    // The equal bytes above would also hold if both writers shared a wrong default, so a few
    // defaults are pinned here as plain numbers after a trip through the file.
    const MAttackEffectDataPtr again = ReadAttackEffect(file);
    EXPECT_EQ(again->GetEmitEffectCount(), 1u);
    EXPECT_EQ(again->GetEmitEffectInterval(), 0.5f);
    EXPECT_EQ(again->GetFlightHitData().GetFlightEffectMaxLifeTime(), 5.0f);
    EXPECT_EQ(again->GetFlightHitData().GetHitEffectMaxLifeTime(), 2.0f);
    EXPECT_TRUE(again->GetFlightHitData().IsHitEffectFaceFlyDir());
}

// With extended=False the flight record ends early, and the face direction flag keeps its default
// of true. The effect count is stored after the start of the flight record, so reading 2 shows
// that the shorter record does not shift the fields that follow.
TEST(AttackEffectFile, ARecordWithoutItsExtensionKeepsTheDefaults) {
    const Bytes file = RunAttackFormats(R"(
emit("file", AttackEffect(FlightHit(hit_action="x", extended=False), emit_effect_count=2).encode()))")["file"];
    const MAttackEffectDataPtr data = ReadAttackEffect(file);
    EXPECT_EQ(data->GetFlightHitData().GetHitAction(), "x");
    EXPECT_TRUE(data->GetFlightHitData().IsHitEffectFaceFlyDir());
    EXPECT_EQ(data->GetEmitEffectCount(), 2u);
}

TEST(AttackEffectFile, DamagedFilesAreRefused) {
    // The slices follow the header: bytes 0 to 9 are the length and signature, 14 to 17 the second
    // version number, and 18 to 21 the length of the first string. The two kind cases search for
    // the strategy number together with its two floats, so that an equal integer elsewhere is not
    // replaced. If the pattern were not found, the file would stay good and the check for a throw
    // would fail.
    const NamedBytes files = RunAttackFormats(R"(
good = AttackEffect().encode()
emit("signature", b"\x06\0\0\0MM.AMD" + good[10:])
emit("version", good[:14] + i32(20) + good[18:])
emit("kind 7", good.replace(u32(STRAIGHT) + f32(1.0, 1.0), u32(7) + f32(1.0, 1.0)))
emit("kind 0", good.replace(u32(STRAIGHT) + f32(1.0, 1.0), u32(0) + f32(1.0, 1.0)))
emit("cut", good[:-1])
emit("huge name", good[:18] + u32(0x7fffffff) + good[22:])
)");
    // EXPECT_THROW compares the exception's type but not its message, hence the try block.
    // ADD_FAILURE is reached when the read returns normally, and an exception of another type
    // leaves the test and fails it.
    try {
        ReadAttackEffect(files.at("signature"));
        ADD_FAILURE() << "a wrong signature read";
    } catch (const MAssertException& failure) {
        EXPECT_STREQ(failure.GetMessage(), "");
    }
    try {
        ReadAttackEffect(files.at("version"));
        ADD_FAILURE() << "a wrong version read";
    } catch (const MAssertException& failure) {
        // The message carries the version found in the file. The first number is still 1 and the
        // second was replaced by 20, which gives 1.20.
        EXPECT_STREQ(failure.GetMessage(), "版本(1.20)不匹配");
    }
    // Damage behind the header is reported as a stream error, unlike the asserts for signature and
    // version. The huge name claims 0x7fffffff bytes, far more than the file holds, so the length
    // has to be refused.
    for (const char* name : {"kind 7", "kind 0", "cut", "huge name"})
        EXPECT_THROW(ReadAttackEffect(files.at(name)), MIOException) << name;
}

TEST(AttackEffectFile, NumbersThatAreNotFiniteFailTheFile) {
    // Each would carry into the flight's positions and the boxes of its node.
    const NamedBytes files = RunAttackFormats(R"(
nan, inf = float("nan"), float("inf")
emit("radius", AttackEffect(FlightHit("/effect/a.amd", emit_point_random_radius=nan)).encode())
emit("velocity", AttackEffect(FlightHit("/effect/a.amd", strategy=Missile(inf, 1.0, 10.0))).encode())
emit("interval", AttackEffect(FlightHit("/effect/a.amd"), emit_effect_interval=-inf).encode())
emit("finite", AttackEffect(FlightHit("/effect/a.amd", emit_point_random_radius=3.0e38)).encode())
)");
    // One bad number sits at each level: a NaN in the flight record, an infinity in the strategy
    // and a negative infinity in the effect. A check at one level alone would let the others
    // through.
    for (const char* name : {"radius", "velocity", "interval"})
        EXPECT_THROW(ReadAttackEffect(files.at(name)), MIOException) << name;
    // 3.0e38 lies just under the largest single-precision value, about 3.4e38. It must still read,
    // because the rule is that a number be finite and not that it be small.
    EXPECT_EQ(ReadAttackEffect(files.at("finite"))->GetFlightHitData().GetEmitPointRandomRadius(), 3.0e38f);
}

// Reads one descriptor in which nearly everything is set, follows each part down to its fields,
// and writes it back for a byte comparison. The reserved numbers run from 4 to 10, one for each
// record that was given one, so a record read out of place shows at once.
TEST(AttackEventDescriptor, ReadsThePythonWritersFieldsAndWritesThemBack) {
    const Bytes bytes = RunAttackFormats(R"(
effect = AttackEffectDesc("/skill/bolt.ate", FlightHitTransform((1, 2, 3), (2, 2, 2), (0, 1, 0), (0.5, 0.25, 0.125),
                          (3, 3, 3), reserved=4), "hand", "chest", True, True, model_origin_as_default_target_position=True,
                          reserved=5)
caster = AccompaniedEffect("/effect/glow.amd", 0.5, 1.5, 6, (0, 1, 0), (0.1, 0.2, 0.3), (2, 2, 2), 7, 8)
point = AccompaniedEffect("/effect/mark.amd")
spread = VirtualTargets(ANGLE_SPREAD, 0.1, 0.2, False, True, 3, 0.75, 5, z_radius=2.5, z_random=False, reserved=9)
emit("event", AttackEvent(effect, caster, point, spread, reserved=10).encode())
)")["event"];
    const MAttackEventDescData event = ReadAttackEvent(bytes);
    const MAttackEffectDescData& effect = event.GetAttackEffectDesc();
    EXPECT_TRUE(effect.IsValid());
    EXPECT_EQ(effect.GetAttackEffectFile(), "/skill/bolt.ate");
    EXPECT_EQ(effect.GetAttackEffectTransform().GetEmitTrans(), V(1, 2, 3));
    EXPECT_EQ(effect.GetAttackEffectTransform().GetEmitScale(), V(2, 2, 2));
    EXPECT_EQ(effect.GetAttackEffectTransform().GetHitTrans(), V(0, 1, 0));
    EXPECT_EQ(effect.GetAttackEffectTransform().GetHitRotate(), V(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(effect.GetAttackEffectTransform().GetHitScale(), V(3, 3, 3));
    EXPECT_EQ(effect.GetAttackEffectTransform().GetReserved(), 4);
    EXPECT_EQ(effect.GetEmitHostSocketName(), "hand");
    EXPECT_EQ(effect.GetTargetHostSocketName(), "chest");
    EXPECT_TRUE(effect.IsUpdateEmitPosition());
    EXPECT_TRUE(effect.IsUpdateTargetPosition());
    EXPECT_TRUE(effect.IsModelOriginAsDefaultTargetPosition());
    EXPECT_EQ(effect.GetReserved(), 5);
    // No stream carries the group-targets record.
    EXPECT_EQ(effect.GetGroupTargetsAttackDesc().GetEmitInterval(), 0.0f);
    // A caller that wants targets attacked in sequence sets this record in code after reading,
    // since a descriptor read from bytes has it at its defaults.
    EXPECT_FALSE(effect.GetGroupTargetsAttackDesc().IsSequenceEmit());

    const MAttackAccompaniedEffectDescData& caster = event.GetEmitPointAccompaniedEffectDesc();
    EXPECT_TRUE(caster.GetAttackAccompaniedEffectData().IsValid());
    EXPECT_EQ(caster.GetAttackAccompaniedEffectData().GetAccompaniedEffectFile(), "/effect/glow.amd");
    EXPECT_EQ(caster.GetAttackAccompaniedEffectData().GetAccompaniedEffectDelayTime(), 0.5f);
    EXPECT_EQ(caster.GetAttackAccompaniedEffectData().GetAccompaniedEffectMaxLifeTime(), 1.5f);
    EXPECT_EQ(caster.GetAttackAccompaniedEffectData().GetReserved(), 6);
    EXPECT_EQ(caster.GetAttackAccompaniedEffectTransform().GetTrans(), V(0, 1, 0));
    EXPECT_EQ(caster.GetAttackAccompaniedEffectTransform().GetRotate(), V(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(caster.GetAttackAccompaniedEffectTransform().GetScale(), V(2, 2, 2));
    EXPECT_EQ(caster.GetAttackAccompaniedEffectTransform().GetReserved(), 7);
    EXPECT_EQ(caster.GetReserved(), 8);
    // The second accompanied effect was written with a file name alone. Finding its own name here
    // shows that the two records of the same type are not swapped.
    EXPECT_EQ(event.GetVirtualTargetsPointsAccompaniedEffectDesc()
                  .GetAttackAccompaniedEffectData()
                  .GetAccompaniedEffectFile(),
              "/effect/mark.amd");

    const MVirtualTargesAttackDescData& spread = event.GetVirtualTargetsAttackDesc();
    EXPECT_EQ(spread.GetType(), VTAT_Angle);
    EXPECT_EQ(spread.GetXRadius(), 0.1f);
    EXPECT_EQ(spread.GetYRadius(), 0.2f);
    // The x and y flags have opposite values, so reading them in the wrong order fails both
    // checks.
    EXPECT_FALSE(spread.IsXRandom());
    EXPECT_TRUE(spread.IsYRandom());
    EXPECT_EQ(spread.GetEmitGroupCount(), 3);
    EXPECT_EQ(spread.GetEmitGroupInterval(), 0.75f);
    EXPECT_EQ(spread.GetEmitCountInGroup(), 5);
    EXPECT_EQ(spread.GetZRadius(), 2.5f);
    // False is not the default, which is true, so this value can only have come from the extension
    // of the record.
    EXPECT_FALSE(spread.IsZRandom());
    EXPECT_EQ(spread.GetReserved(), 9);
    EXPECT_EQ(event.GetReserved(), 10);

    EXPECT_EQ(WriteAttackEvent(event), bytes);
    // And a default descriptor is the writer's default.
    EXPECT_EQ(WriteAttackEvent(MAttackEventDescData()), RunAttackFormats(R"(emit("e", AttackEvent().encode()))")["e"]);
}

// Leaves the extension off both records that have one. The x radius of 1 belongs to the basic part
// and is read, while the z radius stays 0 and the z flag stays true.
TEST(AttackEventDescriptor, RecordsWithoutTheirExtensionKeepTheDefaults) {
    const MAttackEventDescData event = ReadAttackEvent(RunAttackFormats(R"(
emit("e", AttackEvent(AttackEffectDesc("/a.ate", extended=False), virtual_targets=VirtualTargets(x_radius=1.0,
                                                                                            extended=False)).encode())
)")["e"]);
    EXPECT_EQ(event.GetAttackEffectDesc().GetAttackEffectFile(), "/a.ate");
    EXPECT_FALSE(event.GetAttackEffectDesc().IsModelOriginAsDefaultTargetPosition());
    EXPECT_EQ(event.GetVirtualTargetsAttackDesc().GetXRadius(), 1.0f);
    EXPECT_EQ(event.GetVirtualTargetsAttackDesc().GetZRadius(), 0.0f);
    EXPECT_TRUE(event.GetVirtualTargetsAttackDesc().IsZRandom());
}

TEST(AttackEventDescriptor, CountsBelowOneAreRefusedBySettersAndReading) {
    MVirtualTargesAttackDescData spread;
    EXPECT_THROW(spread.SetEmitGroupCount(0), MAssertException);
    EXPECT_THROW(spread.SetEmitCountInGroup(-2), MAssertException);
    // The setters threw above without storing anything: both counts still hold their default of 1,
    // not 0 or -2.
    EXPECT_EQ(spread.GetEmitGroupCount(), 1);
    EXPECT_EQ(spread.GetEmitCountInGroup(), 1);

    // The Python side writes these counts unchecked, so the bytes are well formed and only the
    // values are wrong. Reading therefore fails with the setters' assert and not with a stream
    // error.
    const NamedBytes bytes = RunAttackFormats(R"(
emit("groups", AttackEvent(virtual_targets=VirtualTargets(emit_group_count=0)).encode())
emit("in group", AttackEvent(virtual_targets=VirtualTargets(emit_count_in_group=-1)).encode())
)");
    for (const auto& [name, event] : bytes) EXPECT_THROW(ReadAttackEvent(event), MAssertException) << name;
}

TEST(AttackEventDescriptor, WithoutAFileItAsksNoCache) {
    MAttackEffectDescData descriptor;
    EXPECT_FALSE(descriptor.IsValid());
    // The manager is shared by the whole process and may already hold files from other tests, so
    // the pool's size is compared before and after, not with zero.
    const size_t known = MAttackEffectResManager::GetInstance()->GetPoolSize();
    EXPECT_FALSE(MAttackEffectDescData::GetAttackEffectData(descriptor));
    EXPECT_EQ(MAttackEffectResManager::GetInstance()->GetPoolSize(), known);
}

// Cuts an effect file and an event at each length from nothing to one byte short. All of them must
// give the stream error, even a cut inside the signature, which must not be taken for a wrong
// signature.
TEST(AttackEffectFile, EveryCutOfAFileFailsCleanly) {
    const NamedBytes files = RunAttackFormats(R"(
flight = FlightHit("/effect/a.amd", strategy=Helix(), hit_effect_file="/effect/b.amd", hit_action="x")
emit("file", AttackEffect(flight, emit_effect_count=2).encode())
emit("event", AttackEvent(AttackEffectDesc("/skill/a.ate", emit_host_socket_name="hand"),
                          AccompaniedEffect("/effect/c.amd")).encode())
)");
    const Bytes& file = files.at("file");
    // The loop stops before the full size because the complete file is valid and would not throw.
    for (size_t size = 0; size < file.size(); ++size) {
        const Bytes cut(file.begin(), file.begin() + size);
        EXPECT_THROW(ReadAttackEffect(cut), MIOException) << "cut at " << size;
    }
    const Bytes& event = files.at("event");
    for (size_t size = 0; size < event.size(); ++size) {
        const Bytes cut(event.begin(), event.begin() + size);
        EXPECT_THROW(ReadAttackEvent(cut), MIOException) << "cut at " << size;
    }
}
