#pragma once

#include <string>

/// What the Java half knows of the device. An answer other than 0 or "" is asked for only once. Main thread only.
class CDeviceInfo {
public:
    CDeviceInfo() = delete;

    static int GetCpuFrequency();
    static int GetCpuCount();
    static int GetTotalMemSize();
    static int GetSDKINT();
    static std::string GetOSVersion();
    static std::string GetDeviceName();
    static std::string GetCPUInfo();
    static std::string GetDeviceMac();
    static std::string GetCarrier();
    static std::string GetScreenResolution();

    /// 1 stands for Android.
    static int GetDeviceType() { return 1; }
    static void InitDeviceInfo() {}
};
