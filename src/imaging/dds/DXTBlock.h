#pragma once

#include "imaging/MemStream.h"
#include "imaging/dds/Colours.h"

namespace Dds {

using MemStream = Imaging::MemStream;

inline constexpr uint32_t kBlockSide = 4;

/// The texels of one 4 x 4 block, row by row.
template <class Colour>
using Block = std::array<Colour, kBlockSide * kBlockSide>;

/// Reads the next block of a PF_DXT1 to PF_DXT5 surface: its alpha part, if it has one, then its colour part.
void unpackDXTBlock(PixelFormat format, MemStream& in, Block<ByteColourValue>& texels);
void unpackDXTBlock(PixelFormat format, MemStream& in, Block<ColourValue>& texels);

}  // namespace Dds
