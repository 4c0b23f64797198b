/*
 * Keeps a picture as one array of RGBA pixels, row after row from the top, so that tests can paint
 * it, read it back from GL, search it and print it. Fill, At and the functions built on At reach a
 * pixel through IndexOf, which turns a bad coordinate into an exception. Count, ReadBack and
 * EncodePng work on the whole array instead.
 */
#include "support/render/Frame.h"

#include <GLES2/gl2.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "render/RSI.h"

// The channels promote to int before the subtraction, so a difference may be negative and needs
// abs. Against (255,0,0), the colour (254,1,0) differs by 1 at most and is near at tolerance 1;
// (253,0,0) is not.
bool Rgba::IsNear(Rgba other, int tolerance) const {
    return std::max({std::abs(r - other.r), std::abs(g - other.g), std::abs(b - other.b)}) <= tolerance;
}

// The unary plus turns each uint8_t into an int; without it the stream would write the channel as
// a character.
std::ostream& operator<<(std::ostream& out, Rgba color) {
    return out << '(' << +color.r << ',' << +color.g << ',' << +color.b << ',' << +color.a << ')';
}

std::ostream& operator<<(std::ostream& out, const PixelBox& box) {
    return out << '(' << box.left << ',' << box.top << ")-(" << box.right << ',' << box.bottom << ')';
}

Frame::Frame(int width, int height, Rgba fill)
    : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * height, fill) {}

Frame Frame::ReadBack(int width, int height) {
    Fennibar::RSISubmitHeldWork();  // pictures that the 2D renderer holds back to merge them
    Frame frame(width, height);
    // Four bytes per pixel suit GL's default pack alignment of 4, so rows arrive without padding
    // at any width.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.mPixels.data());
    const auto row = [&](int y) { return frame.mPixels.data() + static_cast<size_t>(y) * width; };
    // GL delivers the bottom row first, so rows are swapped from the outside in. With height 5,
    // row 0 trades with 4 and row 1 with 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(height - 1 - y));
    return frame;
}

size_t Frame::IndexOf(int x, int y) const {
    if (x < 0 || x >= mWidth || y < 0 || y >= mHeight) throw std::out_of_range("no such pixel");
    return static_cast<size_t>(y) * mWidth + x;
}

Rgba Frame::At(int x, int y) const {
    return mPixels[IndexOf(x, y)];
}

Frame& Frame::Fill(const PixelBox& box, Rgba color) {
    // An empty or inverted box paints nothing. A box that reaches outside throws at the first such
    // pixel, and what was painted before it stays.
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) mPixels[IndexOf(x, y)] = color;
    }
    return *this;
}

int Frame::Count(Rgba color, int tolerance) const {
    return static_cast<int>(
        std::count_if(mPixels.begin(), mPixels.end(), [&](Rgba pixel) { return pixel.IsNear(color, tolerance); }));
}

PixelBox Frame::BoundsOf(Rgba color, int tolerance) const {
    // The box starts inside out, so the first match replaces all four sides. Rows come in
    // ascending order, which lets the bottom be simply y + 1. Matches at (2,1) and (5,3) give
    // (2,1)-(6,4).
    PixelBox box{mWidth, mHeight, 0, 0};
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            if (!At(x, y).IsNear(color, tolerance)) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
        }
    }
    // A match makes right at least 1, so 0 means that nothing matched.
    return box.right == 0 ? PixelBox{} : box;
}

std::string Frame::EncodePng() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(mWidth);
    image.height = static_cast<png_uint_32>(mHeight);
    image.format = PNG_FORMAT_RGBA;

    // This is an upper bound for the buffer. The write puts the real length into `size`, and the
    // resize below cuts off the rest.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string file(size, '\0');
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, mPixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    file.resize(size);
    return file;
}

void Frame::SavePng(const std::string& nativePath) const {
    std::ofstream(nativePath, std::ios::binary) << EncodePng();
}

std::ostream& operator<<(std::ostream& out, const Frame& frame) {
    constexpr int kMaxColumns = 64;
    constexpr size_t kMaxColors = 26;
    // Rounds up so that neither side shows more than 64 letters: a longest side of 64 gives step
    // 1, 65 gives 2, and 200 gives 4. Pixels between the steps are not shown.
    const int step = std::max(1, (std::max(frame.Width(), frame.Height()) + kMaxColumns - 1) / kMaxColumns);

    std::vector<Rgba> legend;
    for (int y = 0; y < frame.Height(); y += step) {
        out << '\n';
        for (int x = 0; x < frame.Width(); x += step) {
            const auto index =
                static_cast<size_t>(std::find(legend.begin(), legend.end(), frame.At(x, y)) - legend.begin());
            // An index equal to the legend's size marks a new colour, which takes the next letter.
            // Once 26 colours have one, further colours print as '?'.
            if (index == legend.size() && index < kMaxColors) legend.push_back(frame.At(x, y));
            out << (index < kMaxColors ? static_cast<char>('a' + index) : '?');
        }
    }
    for (size_t i = 0; i < legend.size(); ++i)
        out << (i == 0 ? '\n' : ' ') << static_cast<char>('a' + i) << '=' << legend[i];
    return out;
}
