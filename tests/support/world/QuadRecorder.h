/*
 * Stands in for the renderer in particle tests and records calls in public fields that a test
 * reads afterwards. Pictures are mere handles with a running count, fans pile up as copies, and
 * for particles the latest draw is kept together with the number of draws.
 */
#pragma once

#include <span>
#include <vector>

#include "draw/IBaseRenderer.h"

/// A renderer without a screen, which notes what particle systems ask of it. Its screen is 800 by 600 pixels and every
/// picture that it loads is 64 by 64.
struct QuadRecorder : Zandrel::IBaseRenderer {
    using Vertex = Zandrel::VERTEX_PCT;
    static constexpr int kPictureSize = 64;

    Zandrel::XDisplayMode GetDisplayMode() const override { return {800, 600, 32, 0}; }

    int LoadPictureFromMem(const void*, int size, Zandrel::PictureInfo&, Zandrel::QVTEXTURE_FORMAT, int) override {
        // Empty data yields 0, the value for no picture, and leaves the count alone.
        return size > 0 ? AddPicture() : 0;
    }
    int NewPicture(int width, int height, Zandrel::PictureInfo*, Zandrel::QVTEXTURE_FORMAT) override {
        newPictureSize = {width, height};
        return AddPicture();
    }
    // Any handle is accepted: the answer tells whether the count was above zero, and the count
    // falls by one in either case.
    bool FreePicture(int) override { return pictureCount-- > 0; }
    bool GetPictureInfo(int, Zandrel::PictureInfo& info) const override {
        // The size is the same for any handle, also for one from NewPicture, whose requested size
        // is kept in newPictureSize.
        info.width = info.height = kPictureSize;
        return true;
    }
    bool GetPictureInfo(int, int&, int&, int&) const override { return false; }

    void SetBlendMode(Zandrel::QVTEXTURE_BLENDMODE) override {}
    void SetTextureColorBlendType(Zandrel::QVTEXCOLORBLEND_TYPE type) override { textureOperation = type; }

    bool DrawTriangleFan(int, const Vertex* vertices, int count) override {
        fans.emplace_back(vertices, vertices + count);
        return true;
    }
    bool DrawParticles(int, const Vertex* vertices, int count, Zandrel::QVTEXTURE_BLENDMODE mode) override {
        // This is a view of the caller's vertices and not a copy, so read it before the system
        // changes or frees them.
        quads = {vertices, static_cast<size_t>(count)};
        blend = mode;
        ++particleDraws;
        return true;
    }

    int AddPicture() {
        ++pictureCount;
        // Handles start at 1 and are not reused after a free: load, free, load gives 1, then 2,
        // with a count of 1.
        return ++lastHandle;
    }

    int lastHandle = 0;
    int pictureCount = 0;
    Zandrel::CPOINT newPictureSize;

    std::span<const Vertex> quads;  ///< Of the latest draw; they belong to its system.
    std::vector<std::vector<Vertex>> fans;
    int particleDraws = 0;
    Zandrel::QVTEXTURE_BLENDMODE blend{};
    Zandrel::QVTEXCOLORBLEND_TYPE textureOperation{};
};
