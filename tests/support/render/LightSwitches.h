#pragma once

#include <cstdint>
#include <utility>

#include "render/RSI.h"
#include "render/gles2/MOGLES2RSI.h"

/// The OpenGL ES 2 driver as the render system for as long as it lives, without a GL context: for the calls that touch
/// no GL.
class InstalledDriver : public Fennibar::MOGLES2RSI {
public:
    InstalledDriver() : mFormer(std::exchange(Fennibar::gRenderSystem, this)) {}
    ~InstalledDriver() override { Fennibar::gRenderSystem = mFormer; }
    InstalledDriver(const InstalledDriver&) = delete;
    InstalledDriver& operator=(const InstalledDriver&) = delete;

private:
    Fennibar::IMRenderSystem* mFormer;
};

/// A device with the fixed pipeline in the render system's place, which writes down the switches of lights, as
/// "<index>:on " or "<index>:off ".
class LightSwitches : public InstalledDriver {
public:
    bool HasFixedPipeline() override { return true; }
    void SetLight(uint32_t, const Fennibar::SLightData&) override {}
    void LightEnable(uint32_t index, bool enable) override {
        mLog += Fennibar::MString::Printf("%u:%s ", index, enable ? "on" : "off");
    }

    Fennibar::MString mLog;
};
