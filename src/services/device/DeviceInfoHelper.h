#pragma once

/// Passes the Java half's notices of battery and network to the application. Main thread only.
class DeviceInfoHelper {
public:
    DeviceInfoHelper() = delete;

    static void OnSetBatteryInfo(float level, bool charging);
    static void OnSetReachabilityInfo(int type);
};
