#include "imaging/PNGWriter.h"

#include <png.h>

#include <csetjmp>

#include "base/log/MLogManager.h"

namespace Zandrel {
namespace {

using Fennibar::ELogLevel;
using Fennibar::kEngineLog;
using Fennibar::MLogManager;

constexpr int kBitsPerSample = 8;
constexpr size_t kPixelSize = 4;

void WarningCallback(png_structp, png_const_charp message) {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "LIBPNG Warning: %s\n", message);
}

// An exception cannot cross libpng's C frames on every target (32-bit ARM has no unwind tables for them), so an error
// jumps back to the writer's own setjmp, as libpng intends.
[[noreturn]] void ErrorCallback(png_structp png, png_const_charp message) {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "LIBPNG Error: %s\n", message);
    png_longjmp(png, 1);
}

void AppendData(png_structp png, png_bytep data, size_t size) {
    auto& out = *static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out.insert(out.end(), data, data + size);
}

struct WriteStructs {
    ~WriteStructs() { png_destroy_write_struct(&mPng, &mInfo); }

    png_structp mPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorCallback, WarningCallback);
    png_infop mInfo = png_create_info_struct(mPng);
};

}  // namespace

bool Write32BitPNGWithPitch(std::vector<unsigned char>& out, const unsigned char* pixels, bool alpha, int width,
                            int height, int pitch) {
    const WriteStructs structs;
    if (!structs.mInfo) return false;
    png_structp png = structs.mPng;
    // Nothing below owns memory that a jump past it would lose: the output vector is the caller's.
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_write_fn(png, &out, AppendData, [](png_structp) {});
    png_set_IHDR(png, structs.mInfo, width, height, kBitsPerSample, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Only now is the size known to be a sane one.
    out.reserve(out.size() + kPixelSize * width * height);
    png_write_info(png, structs.mInfo);

    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (ptrdiff_t y = 0; y < height; ++y) png_write_row(png, pixels + y * pitch);
    png_write_end(png, structs.mInfo);
    return true;
}

}  // namespace Zandrel
