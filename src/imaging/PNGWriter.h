#pragma once

#include <vector>

namespace Zandrel {

/// Appends a PNG file to `out`. Each pixel is the bytes blue, green, red, alpha, of which the last is dropped unless
/// `alpha`; rows lie `pitch` bytes apart, the top one first. A failure is logged and answers false; what was appended
/// until then stays.
bool Write32BitPNGWithPitch(std::vector<unsigned char>& out, const unsigned char* pixels, bool alpha, int width,
                            int height, int pitch);

}  // namespace Zandrel
