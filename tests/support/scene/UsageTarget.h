#pragma once

#include "scene/frame/IMRenderTarget.h"

/// A render target of a chosen usage, for the nodes that make their renders by usage. Its states come from the pools.
class UsageTarget final : public Fennibar::IMRenderTarget {
public:
    explicit UsageTarget(int usage) : mUsage(usage) {}
    int GetUsage() override { return mUsage; }
    uint32_t GetVertexDelcarationInfo() override { return 255; }
    Fennibar::MString GetShaderFrameworkName() override { return "Test"; }
    void Init() override { TakeStatesFromPools(); }

private:
    int mUsage;
};
