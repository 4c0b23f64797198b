#include <physfs.h>
#include <zlib.h>

#include <fstream>
#include <stdexcept>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "pfs/CEnv.h"
#include "pfs/CFile.h"
#include "pfs/FileSystemManager.h"
#include "support/pfs/PfsSandbox.h"
#include "support/pfs/ZipBuilder.h"

using namespace PFS;

namespace {

void Require(bool condition) {
    if (!condition) throw std::runtime_error("the benchmark's work failed");
}

void Mount(const std::string& package) {
    Require(CEnv::Mount("/p", package, FS_RUNZIP, MF_NOMETA));
}

Zandrel::XBuffer Read(const std::string& path) {
    Zandrel::XBuffer buffer;
    Require(Zandrel::FileSystemManager::GetInstance().GetFileImage(path, buffer));
    return buffer;
}

/// Touches every cache line, so that bytes that are merely mapped have to arrive as well.
void Consume(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 64) sum += bytes[i];
    benchmark::DoNotOptimize(sum);
}

/// Mounts a package of 20,000 entries, reads them all and unmounts. The yardstick is PhysicsFS.
void PackageMountAndReadAll(benchmark::State& state, bool deflated) {
    const PfsSandbox box;
    ZipBuilder zip;
    std::vector<std::string> paths;
    for (unsigned i = 0; i < 20000; ++i) {
        const std::string name = "art/set" + std::to_string(i % 100) + "/picture" + std::to_string(i) + ".png";
        const std::string data = SampleData(200 + i % 2000, i + 1);
        deflated ? zip.Deflated(name, data) : zip.Stored(name, data);
        paths.push_back("/p/" + name);
    }
    const std::string package = box.Write("p.zip", zip.Build());

    const auto ours = [&] {
        Mount(package);
        for (const std::string& path : paths) Consume(Read(path).bytes());
        Require(CEnv::Unmount("/p", false));
    };
    const auto physicsFs = [&] {
        Require(PHYSFS_mount(package.c_str(), "/p", 1));
        std::vector<uint8_t> buffer;
        for (const std::string& path : paths) {
            PHYSFS_File* file = PHYSFS_openRead(path.c_str());
            Require(file != nullptr);
            buffer.resize(static_cast<size_t>(PHYSFS_fileLength(file)));
            Require(PHYSFS_readBytes(file, buffer.data(), buffer.size()) == std::ssize(buffer));
            PHYSFS_close(file);
            Consume(buffer);
        }
        Require(PHYSFS_unmount(package.c_str()));
    };
    Require(PHYSFS_init(nullptr));
    PHYSFS_permitSymbolicLinks(1);  // spares it a check of every path component
    CompareWithYardstick(state, ours, physicsFs);
    PHYSFS_deinit();
}
BENCHMARK_CAPTURE(PackageMountAndReadAll, stored, false)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackageMountAndReadAll, deflated, true)->Iterations(7)->Unit(benchmark::kMillisecond);

/// A stored entry of 16 MiB against one of 16 bytes: as neither is copied, they cost the same.
void PackageStoredEntry(benchmark::State& state) {
    const PfsSandbox box;
    Mount(
        box.Write("p.zip", ZipBuilder().Stored("large", SampleData(16 << 20)).Stored("small", SampleData(16)).Build()));
    const auto reading = [](const char* path) {
        return [path] {
            for (int i = 0; i < 1000; ++i) Read(path);
        };
    };
    CompareWithYardstick(state, reading("/p/large"), reading("/p/small"));
    state.counters["allocations"] = static_cast<double>(AllocationsOf([] { Read("/p/large"); }));
}
BENCHMARK(PackageStoredEntry)->Iterations(100);

/// A deflated entry of 4 MiB, whole or in reads of 4 KiB. The yardstick is one call of zlib into a ready buffer.
void PackageDeflatedEntry(benchmark::State& state, bool streamed) {
    const PfsSandbox box;
    ZipBuilder zip;
    ZipBuilder::Entry& entry = zip.Deflated("a", SampleData(4 << 20)).Last();
    Mount(box.Write("p.zip", zip.Build()));

    const auto ours = [&] {
        if (!streamed) return Require(Read("/p/a").size() == entry.originalSize);
        CFile file;
        Require(file.Open("/p/a", FM_OPEN, FA_READ));
        char piece[4096];
        while (file.Read(piece, sizeof piece) == sizeof piece) {
        }
        Require(file.GetPos() == entry.originalSize);
    };
    std::vector<Bytef> buffer(entry.originalSize);
    const auto bareZlib = [&] {
        z_stream stream{};
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = reinterpret_cast<Bytef*>(entry.stored.data());
        stream.avail_in = entry.compressedSize;
        stream.next_out = buffer.data();
        stream.avail_out = entry.originalSize;
        Require(inflate(&stream, Z_FINISH) == Z_STREAM_END);
        inflateEnd(&stream);
    };
    CompareWithYardstick(state, ours, bareZlib);
}
BENCHMARK_CAPTURE(PackageDeflatedEntry, whole, false)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackageDeflatedEntry, streamed, true)->Iterations(21)->Unit(benchmark::kMillisecond);

/// All that this process has handed to write(2), by the kernel's count.
double BytesWritten() {
    std::ifstream counters("/proc/self/io");
    std::string name;
    double value = 0;
    while (counters >> name >> value && name != "wchar:") {
    }
    Require(name == "wchar:");
    return value;
}

/// Changes a file of 50 KiB in a package of 50 MiB, and commits. "written_percent" is the most that one change wrote,
/// temporary files included, against the package's size. The yardstick writes the package anew.
void PackagePatchOneFile(benchmark::State& state) {
    constexpr size_t kFileSize = 50 << 10;
    const PfsSandbox box;
    ZipBuilder zip;
    for (unsigned i = 0; i < 1024; ++i) zip.Stored("art/" + std::to_string(i) + ".png", SampleData(kFileSize, i + 1));
    const std::string package = zip.Build();
    Require(CEnv::Mount("/p", box.Write("p.zip", package), FS_ZIP, MF_WRITABLE));

    unsigned round = 0;
    double mostWritten = 0;
    const auto ours = [&] {
        const double before = BytesWritten();
        ++round;
        Require(WriteVirtualFile("/p/art/" + std::to_string(round * 37) + ".png", SampleData(kFileSize + 9, round)));
        Require(CEnv::Commit("/p"));
        mostWritten = std::max(mostWritten, BytesWritten() - before);
    };
    CompareWithYardstick(state, ours, [&] { box.Write("anew.zip", package); });
    state.counters["written_percent"] = 100 * mostWritten / static_cast<double>(package.size());
}
BENCHMARK(PackagePatchOneFile)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
