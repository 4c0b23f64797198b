#pragma once

#include <cstdint>
#include <string>

// The small features of the device that the scripts drive, on the main thread.

class PlatformSetting {
public:
    PlatformSetting() = delete;

    static void SetScreenBrightness(float brightness);

    /// Makes the Java half report the battery and the network type, now and whenever they change.
    static void StartDeviceInfoObserver();

    // Fixed on this platform.
    static float GetScreenBrightness() { return 0.5f; }
    static int GetReachableType() { return 1; }
    static void StopDeviceInfoObserver() {}
};

struct AccelerometerData {
    float x = 0;
    float y = 0;
    float z = 0;
    int32_t timeStamp = 0;
};

class Accelerometer {
public:
    Accelerometer() = delete;

    static void EnableAccelerometer();
    static void DisableAccelerometer();
    static void SetInterval(float) {}

    /// The last reading; all zeros before the first.
    static AccelerometerData GetAccelerometerData();

    /// Stores a reading. From any thread.
    static void OnSensorChanged(float x, float y, float z, int32_t timeStamp);
};

class OpenOtherApp {
public:
    OpenOtherApp() = delete;

    /// False when the Java half cannot open addresses.
    static bool OpenUrl(const char* url);
};

/// Lets the scripts ask the packed file system.
class FileSysMgrForLua {
public:
    static FileSysMgrForLua* GetFileSysMgrForLua();

    bool isFileExisting(const std::string& virtualPath) const;
};
