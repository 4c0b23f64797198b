/*
 * Times the reading of an asset file through the engine's stream against a reader that copies the
 * fields straight out of memory. The file is made by the engine's own writer, and BareReader walks
 * it in the order in which that writer puts the fields. Both sides build the same kinds of
 * objects. A change to the written format must be repeated in BareReader, or every later field is
 * read from the wrong place.
 */
#include <cstring>

#include "base/text/StringUtil.h"
#include "bench/support/Yardstick.h"
#include "scene/io/MMemoryInputStream.h"
#include "support/base/MemoryStream.h"
#include "support/scene/TestKinds.h"

namespace Fennibar {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kFileSize = 1 << 20;
constexpr int kKeysPerTrack = 8;
constexpr int kValuesPerMember = 16;

Bytes Written(MAssetDataPtr asset) {
    MemoryStream out;
    out << asset;
    return out.Bytes();
}

/// A group of members, each placed, with two tracks, a label and some values: about 1 MiB in all.
Bytes GroupFile() {
    auto track = MakeSafeRefCounted<TestTrack>();
    // Keys lie at 0, 0.25 and so on to 1.75, with the values 0 to 7.
    for (int key = 0; key < kKeysPerTrack; ++key) track->mKeys[key * 0.25f] = static_cast<float>(key);
    auto member = MakeSafeRefCounted<TestAsset>();
    member->SetTranslation({1, 2, 3});
    member->SetScale({2, 2, 2});
    member->AddMeshAnimationData(track);
    member->AddMatlAnimationData(track);
    member->mLabel = "member";
    member->mValues.assign(kValuesPerMember, 0.5f);

    auto group = MakeSafeRefCounted<TestGroup>();
    // One member is written alone to learn its size, and the group then holds the same pointer as
    // often as that fits. A member of 300 bytes would give 1048576 / 300 = 3495 entries, each
    // written out in full.
    group->mMembers.assign(kFileSize / Written(member).size(), member);
    return Written(group);
}

/// Reads the same fields with bare copies from memory, trusting the bytes: the least that any reader must do.
class BareReader {
public:
    // Keeps only a pointer, so the bytes must outlive the reader.
    explicit BareReader(const Bytes& bytes) : mCursor(bytes.data()) {}

    MAssetDataPtr Asset() {
        Skip(sizeof(unsigned) + IMAssetData::mSignature.size() + 2 * sizeof(int));
        // Any type other than the group's is read as a TestAsset.
        const auto type = Value<unsigned>();
        IMAssetData* asset = type == TestGroup::kType ? static_cast<IMAssetData*>(new TestGroup)
                                                      : static_cast<IMAssetData*>(new TestAsset);
        MAssetDataPtr pointer(asset);
        asset->SetTranslation(Vector());
        MMatrix rotation;
        std::memcpy(rotation.m, Take(sizeof rotation.m), sizeof rotation.m);
        asset->SetRotation(rotation);
        asset->SetScale(Vector());
        for (unsigned n = Value<unsigned>(); n > 0; --n) asset->AddMeshAnimationData(Track());
        for (unsigned n = Value<unsigned>(); n > 0; --n) asset->AddMatlAnimationData(Track());
        if (type == TestGroup::kType) {
            auto& members = static_cast<TestGroup*>(asset)->mMembers;
            // Members are read by recursion on the same cursor, which each call leaves at the
            // start of the next member.
            for (unsigned n = Value<unsigned>(); n > 0; --n) members.push_back(Asset());
        } else {
            auto& leaf = static_cast<TestAsset&>(*asset);
            leaf.mLabel = Text();
            leaf.mValues.resize(Value<unsigned>());
            std::memcpy(leaf.mValues.data(), Take(leaf.mValues.size() * sizeof(float)), leaf.mValues.size() * 4);
        }
        return pointer;
    }

private:
    template <class T>
    T Value() {
        T value;
        // Fields may lie at unaligned addresses, where reading through a cast pointer would be
        // undefined.
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return value;
    }
    MVector3 Vector() {
        MVector3 v;
        std::memcpy(&v, Take(sizeof v), sizeof v);
        return v;
    }
    MAnimationDataPtr Track() {
        Skip(sizeof(int));
        auto track = MakeSafeRefCounted<TestTrack>();
        for (unsigned n = Value<unsigned>(); n > 0; --n) {
            // The time is read in a statement of its own because the order in which arguments are
            // evaluated is unspecified. Two reads in one call could swap time and value.
            const auto time = Value<float>();
            track->mKeys.insert_or_assign(time, Value<float>());
        }
        return track;
    }
    MString Text() {
        // Counts 16-bit units, not bytes: "member" takes 4 bytes for the count and 12 for the
        // text.
        const auto count = Value<unsigned>();
        std::u16string units(count, u'\0');
        std::memcpy(units.data(), Take(count * 2), count * 2);
        return ws2s(std::wstring(units.begin(), units.end()));
    }
    const unsigned char* Take(size_t count) {
        const unsigned char* const at = mCursor;
        mCursor += count;
        return at;
    }
    void Skip(size_t count) { mCursor += count; }

    const unsigned char* mCursor;
};

/// Reads a 1 MiB asset file through the engine's stream. The yardstick reads the same fields with bare copies.
void ReadAssetFile(benchmark::State& state) {
    const TestKinds kinds;
    const Bytes file = GroupFile();
    // The copy into the engine's buffer is made once, outside the timing, and each run opens a new
    // stream on it.
    const auto buffer = MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(file.begin(), file.end());
    state.counters["bytes"] = static_cast<double>(file.size());
    CompareWithYardstick(
        state,
        [&] {
            MMemoryInputStream in(buffer);
            MAssetDataPtr asset;
            in << asset;
            benchmark::DoNotOptimize(asset.Get());
        },
        [&] {
            // The asset is also destroyed within the run, on both sides, so freeing it counts
            // equally.
            MAssetDataPtr asset = BareReader(file).Asset();
            benchmark::DoNotOptimize(asset.Get());
        });
}
BENCHMARK(ReadAssetFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Fennibar
