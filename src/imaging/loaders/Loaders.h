#pragma once

#include "imaging/ImageLoader.h"

namespace Imaging {

/// True-colour TGA of 16, 24 or 32 bits, plain or run-length encoded.
class TGAImageLoader final : public ImageLoader {
public:
    TGAImageLoader() : ImageLoader("TGA Image loader") {}
    std::unique_ptr<ImageContext> loadHeader(PixelFormat& format, const DataSource* source) const override;
    bool loadImageData(PixelOrigin origin, const DataSource* source, ImageContext* context) const override;
    ImageType getImageType() const override { return ImageType::TGA; }
};

/// Grey and colour JPEG, both delivered as RGB8.
class JPGImageLoader final : public ImageLoader {
public:
    JPGImageLoader() : ImageLoader("JPG Image loader") {}
    std::unique_ptr<ImageContext> loadHeader(PixelFormat& format, const DataSource* source) const override;
    bool loadImageData(PixelOrigin origin, const DataSource* source, ImageContext* context) const override;
    ImageType getImageType() const override { return ImageType::JPG; }
};

/// Every kind of PNG, delivered as RGB8 or, when it has any transparency, as RGBA8.
class PNGImageLoader final : public ImageLoader {
public:
    PNGImageLoader() : ImageLoader("PNG Image loader") {}
    std::unique_ptr<ImageContext> loadHeader(PixelFormat& format, const DataSource* source) const override;
    bool loadImageData(PixelOrigin origin, const DataSource* source, ImageContext* context) const override;
    ImageType getImageType() const override { return ImageType::PNG; }
};

/// The top level of a DDS file's first face, unpacked to RGB8 or RGBA8.
class DDSImageLoader final : public ImageLoader {
public:
    DDSImageLoader() : ImageLoader("DDS Image loader") {}
    std::unique_ptr<ImageContext> loadHeader(PixelFormat& format, const DataSource* source) const override;
    bool loadImageData(PixelOrigin origin, const DataSource* source, ImageContext* context) const override;
    ImageType getImageType() const override { return ImageType::DDS; }
};

/// PVRTC data of 4 bits per pixel in a version 3 PVR file, handed on compressed.
class PVRImageLoader final : public ImageLoader {
public:
    PVRImageLoader() : ImageLoader("PVR Image loader") {}
    std::unique_ptr<ImageContext> loadHeader(PixelFormat& format, const DataSource* source) const override;
    bool loadImageData(PixelOrigin origin, const DataSource* source, ImageContext* context) const override;
    ImageType getImageType() const override { return ImageType::PVR; }
};

/// ETC1 data in a PKM file, handed on compressed.
class ETCImageLoader final : public ImageLoader {
public:
    ETCImageLoader() : ImageLoader("ETC Image loader") {}
    std::unique_ptr<ImageContext> loadHeader(PixelFormat& format, const DataSource* source) const override;
    bool loadImageData(PixelOrigin origin, const DataSource* source, ImageContext* context) const override;
    ImageType getImageType() const override { return ImageType::ETC; }
};

}  // namespace Imaging
