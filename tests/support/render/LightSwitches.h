#pragma once

#include <cstdint>
#include <utility>

#include "render/RSI.h"
#include "render/gles2/MOGLES2RSI.h"

/// Takes the place of the render system for as long as it lives and writes down the switches of lights, as
/// "<index>:on " or "<index>:off ".
class LightSwitches : public Fennibar::MOGLES2RSI {
public:
    LightSwitches() : mFormer(std::exchange(Fennibar::gRenderSystem, this)) {}
    ~LightSwitches() override { Fennibar::gRenderSystem = mFormer; }
    LightSwitches(const LightSwitches&) = delete;
    LightSwitches& operator=(const LightSwitches&) = delete;

    void SetLight(uint32_t, const Fennibar::SLightData&) override {}
    void LightEnable(uint32_t index, bool enable) override {
        mLog += Fennibar::MString::Printf("%u:%s ", index, enable ? "on" : "off");
    }

    Fennibar::MString mLog;

private:
    Fennibar::IMRenderSystem* mFormer;
};
