/*
 * Creates, reads and writes the grid of step sounds, whose stream is a magic, a version, the two
 * dimensions and then the cells.
 */
#include "world/map/format/PStepSoundMap.h"

#include "base/log/MLogManager.h"
#include "world/map/format/MapStream.h"
#include "world/map/format/PGround.h"

namespace Zandrel {
namespace {

constexpr std::string_view kMagic = "SSMP";
constexpr unsigned kVersion = 0;
// 16384 cells, the longest map side divided by 64 pixels.
constexpr int kMaxCellsPerSide = SubMap::PGround::kMaxSide / PStepSoundMap::kCellSize;

}  // namespace

bool PStepSoundMap::Init(int columns, int rows) {
    if (columns <= 0 || rows <= 0 || std::max(columns, rows) > kMaxCellsPerSide) return false;
    cells = {columns, rows};
    return true;
}

void PStepSoundMap::unmarshal(const XIStream& in) {
    MapStream::ExpectMagic(in, kMagic, "ssmp");
    unsigned version = 0;
    int columns = 0;
    int rows = 0;
    in >> version >> columns >> rows;
    // A grid without cells is an error here, just as Init refuses one. The old cells are still in
    // place when this throws.
    if (columns == 0 || rows == 0) {
        Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::Error, "ssmp init Error\n");
        throw XMarshal::Exception();
    }
    cells = Grid<uint8_t>::Read(in, columns, rows);
}

void PStepSoundMap::marshal(XOStream& out) const {
    // The argument is evaluated before the call, so the header precedes the cells.
    cells.WriteCells(out.push_byte(kMagic.data(), kMagic.size()) << kVersion << cells.Columns() << cells.Rows());
}

}  // namespace Zandrel
