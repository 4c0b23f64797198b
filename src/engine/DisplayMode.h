#pragma once

namespace Zandrel {

struct XDisplayMode {
    int width = 0;
    int height = 0;
    int bitperpix = 0;
    int screenmode = 0;

    bool operator==(const XDisplayMode&) const = default;
};

/// The value is the number of samples.
enum QVMULTISAMPLE_TYPE : int {
    QVMULTISAMPLE_NONE = 0,
    QVMULTISAMPLE_2_SAMPLES = 2,
    QVMULTISAMPLE_3_SAMPLES,
    QVMULTISAMPLE_4_SAMPLES,
    QVMULTISAMPLE_5_SAMPLES,
    QVMULTISAMPLE_6_SAMPLES,
    QVMULTISAMPLE_7_SAMPLES,
    QVMULTISAMPLE_8_SAMPLES,
    QVMULTISAMPLE_9_SAMPLES,
    QVMULTISAMPLE_10_SAMPLES,
    QVMULTISAMPLE_11_SAMPLES,
    QVMULTISAMPLE_12_SAMPLES,
    QVMULTISAMPLE_13_SAMPLES,
    QVMULTISAMPLE_14_SAMPLES,
    QVMULTISAMPLE_15_SAMPLES,
    QVMULTISAMPLE_16_SAMPLES,
};

enum QVPOOL_TYPE : int { QVPOOL_VIDEOMEM, QVPOOL_MANAGED, QVPOOL_SYSTEMMEM };
enum QVWINDOW_STATE : int { QVWS_ACTIVE, QVWS_INACTIVE, QVWS_MINIMIZE, QVWS_COUNT };

/// Tells the engine how the logic size, for which the game is laid out, maps onto the screen's pixels.
class iadapter {
public:
    virtual ~iadapter() = default;

    /// Works the sizes out; called once the render system knows the screen.
    virtual bool init() = 0;

    virtual int get_screen_w() const = 0;
    virtual int get_screen_h() const = 0;
    virtual int get_logic_w() const = 0;
    virtual int get_logic_h() const = 0;

    // The part of the screen that shows the game.
    virtual int get_display_x() const = 0;
    virtual int get_display_y() const = 0;
    virtual int get_display_w() const = 0;
    virtual int get_display_h() const = 0;
};

}  // namespace Zandrel
