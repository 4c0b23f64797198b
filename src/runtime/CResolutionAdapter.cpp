/*
 * Turns the back buffer size into a logical size of the same proportions, with one side fixed. A
 * single init call derives the sizes, which the 2D engine and the GUI then read through their own
 * getters. The logical size holds until init runs again, as on Engine::OnScreenResize.
 */
#include "runtime/CResolutionAdapter.h"

#include <utility>

#include "base/log/MLogManager.h"
#include "engine/geometry/Geometry.h"
#include "render/AppSettings.h"

using namespace Fennibar;

namespace {

constexpr float kWideAspect = 1.5f;
constexpr int kWideLogicHeight = 720;
constexpr int kNarrowLogicWidth = 1080;

}  // namespace

constinit CResolutionAdapter g_adapter;

bool CResolutionAdapter::init() {
    const auto width = static_cast<int>(gSDeviceCaps.mBackBufferWidth);
    const auto height = static_cast<int>(gSDeviceCaps.mBackBufferHeight);
    if (width <= 0 || height <= 0) return false;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const bool wide = aspect >= kWideAspect;
    // Adding 0.5 before truncating rounds the free side to the nearest whole number. A 1920 by
    // 1080 screen has aspect 1.78 and gets 1280 by 720; one of 1024 by 768 has 1.33 and gets 1080
    // by 810.
    mLogicWidth = wide ? Zandrel::TruncateToInt(aspect * kWideLogicHeight + 0.5f) : kNarrowLogicWidth;
    mLogicHeight = wide ? kWideLogicHeight : Zandrel::TruncateToInt(kNarrowLogicWidth / aspect + 0.5f);
    mScreenWidth = width;
    // Undoes whatever the two GUI setters changed, so their values must be set again after a
    // resize.
    mGuiScreenHeight = mScreenHeight = height;
    mGuiOffsetY = 0;
    LogSizes();
    return true;
}

void CResolutionAdapter::LogSizes() {
    const std::pair<const char*, int> lines[] = {
        {"m_logicW ------", get_logic_w()},       {"m_logicH ------", get_logic_h()},
        {"m_screenW -----", get_screen_w()},      {"m_screenH -----", get_screen_h()},
        {"m_displayX ----", get_display_x()},     {"m_displayY ----", get_display_y()},
        {"m_displayW ----", get_display_w()},     {"m_displayH ----", get_display_h()},
        {"m_logicUIW ----", GetLogicWidth()},     {"m_logicUIH ----", GetLogicHeight()},
        {"m_screenUIW ---", GetScreenWidth()},    {"m_screenUIH ---", GetScreenHeight()},
        {"m_displayUIX --", GetDisplayOffsetX()}, {"m_displayUIY --", GetDisplayOffsetY()},
        {"m_displayUIW --", GetDisplayWidth()},   {"m_displayUIH --", GetDisplayHeight()},
    };
    for (const auto& [label, value] : lines) MLogManager::Log(nullptr, ELogLevel::Debug, "%s %d", label, value);
}
