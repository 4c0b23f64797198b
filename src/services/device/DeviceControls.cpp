/*
 * Passes the scripts' wishes about brightness, sensors and web addresses to static Java methods,
 * and keeps the latest accelerometer reading. Readings come in through OnSensorChanged and are
 * fetched by GetAccelerometerData, with one mutex between them.
 */
#include "services/device/DeviceControls.h"

#include <mutex>

#include "pfs/CFile.h"
#include "platform/java/JavaCall.h"

namespace {

constexpr const char* kSensorHelper = "com/orvo/lib/GameHelper";

// Guards the reading as a whole, so that a reader cannot get x from one reading and y from the
// next.
std::mutex sReadingMutex;
AccelerometerData sReading;

}  // namespace

void PlatformSetting::SetScreenBrightness(float brightness) {
    Platform::CallStatic("com/orvo/engine/GameApp", "setScreenBrightness", brightness);
}

void PlatformSetting::StartDeviceInfoObserver() {
    Platform::CallStatic("com/orvo/engine/DeviceInfo", "updateDeviceInfo");
}

void Accelerometer::EnableAccelerometer() {
    Platform::CallStatic(kSensorHelper, "enableGravity");
}

void Accelerometer::DisableAccelerometer() {
    Platform::CallStatic(kSensorHelper, "disableGravity");
}

AccelerometerData Accelerometer::GetAccelerometerData() {
    const std::lock_guard lock(sReadingMutex);
    return sReading;
}

void Accelerometer::OnSensorChanged(float x, float y, float z, int32_t timeStamp) {
    const std::lock_guard lock(sReadingMutex);
    sReading = {x, y, z, timeStamp};
}

bool OpenOtherApp::OpenUrl(const char* url) {
    // True says only that the Java method exists, not that the address was opened.
    return Platform::TryCallStatic("com/orvo/engine/OpenUrlHelper", "openUrl", url).MethodWasFound();
}

FileSysMgrForLua* FileSysMgrForLua::GetFileSysMgrForLua() {
    // Made on the first call and shared by all callers, who must not delete it.
    static FileSysMgrForLua instance;
    return &instance;
}

bool FileSysMgrForLua::isFileExisting(const std::string& virtualPath) const {
    return PFS::CFile::IsFileExisting(virtualPath);
}
