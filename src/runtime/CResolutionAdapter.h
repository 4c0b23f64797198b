#pragma once

#include "engine/DisplayMode.h"
#include "gui/core/rendering/IAdapter.h"

/// Gives the game its logic size: 720 high on screens at least half again as wide as they are high, and 1080
/// wide on all others. The game fills the screen. Everything answers 0 before init.
class CResolutionAdapter : public Gui::IAdapter, public Zandrel::iadapter {
public:
    /// Takes the screen size from the render system. False, with nothing changed, when that has none.
    bool init() override;

    // For the 2D engine.
    int get_screen_w() const override { return mScreenWidth; }
    int get_screen_h() const override { return mScreenHeight; }
    int get_logic_w() const override { return mLogicWidth; }
    int get_logic_h() const override { return mLogicHeight; }
    int get_display_x() const override { return 0; }
    int get_display_y() const override { return 0; }
    int get_display_w() const override { return mScreenWidth; }
    int get_display_h() const override { return mScreenHeight; }

    // For the GUI.
    int GetLogicWidth() override { return mLogicWidth; }
    int GetLogicHeight() override { return mLogicHeight; }
    int GetScreenWidth() override { return mScreenWidth; }
    int GetScreenHeight() override { return mGuiScreenHeight; }
    int GetDisplayOffsetX() override { return 0; }
    int GetDisplayOffsetY() override { return mGuiOffsetY; }
    int GetDisplayWidth() override { return mScreenWidth; }
    int GetDisplayHeight() override { return mScreenHeight; }

    // These two change what the GUI sees, and nothing else.
    virtual void SetScreenHeight(int height) { mGuiScreenHeight = height; }
    virtual void SetDisplayOffsetY(int y) { mGuiOffsetY = y; }

private:
    void LogSizes();

    int mLogicWidth = 0;
    int mLogicHeight = 0;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    int mGuiScreenHeight = 0;
    int mGuiOffsetY = 0;
};

/// The adapter of the process.
extern constinit CResolutionAdapter g_adapter;
