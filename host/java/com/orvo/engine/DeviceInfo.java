package com.orvo.engine;

import com.orvo.host.Host;

/** The desktop as a device. What Java cannot tell is 0 or empty. */
public final class DeviceInfo {
    public static int getMaxCpuFreq() { return 0; }
    public static int getCpuCount() { return Runtime.getRuntime().availableProcessors(); }
    public static int getTotalMemSize() { return 0; }
    public static int getSDKINT() { return 0; }
    public static String getOSVersion() { return System.getProperty("os.version"); }
    public static String getProductModel() { return "selkor-host"; }
    public static String getCPUInfo() { return System.getProperty("os.arch"); }
    public static String getDeviceMac() { return ""; }
    public static String getCarrier() { return ""; }
    public static String getScreenResolution() { return Host.SCREEN_SIZE; }

    public static void updateDeviceInfo() {
        Host.record();
        Host.answer(() -> nativeOnSetBatteryInfo(1, true));
        Host.answer(() -> nativeOnSetReachabilityInfo(1));
    }

    public static native void nativeOnSetBatteryInfo(float level, boolean charging);
    public static native void nativeOnSetReachabilityInfo(int type);
}
