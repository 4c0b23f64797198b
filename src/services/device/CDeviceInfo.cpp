/*
 * Answers questions about the device by calling static Java methods and remembering what they
 * return.
 */
#include "services/device/CDeviceInfo.h"

#include <map>
#include <string_view>

#include "platform/java/JavaCall.h"

namespace {

// Each type of value has its own map, so int and text answers are kept apart. The keys only view
// the method names, which must therefore outlive the map, as literals do.
template <class Value>
Value Ask(const char* method) {
    static std::map<std::string_view, Value> known;
    Value& value = known[method];
    // A new entry starts as 0 or "", which also stands for not yet known, so such an answer is
    // asked for again next time.
    if (value == Value{}) value = Platform::CallStatic<Value>("com/orvo/engine/DeviceInfo", method);
    return value;
}

}  // namespace

int CDeviceInfo::GetCpuFrequency() {
    return Ask<int>("getMaxCpuFreq");
}

int CDeviceInfo::GetCpuCount() {
    return Ask<int>("getCpuCount");
}

int CDeviceInfo::GetTotalMemSize() {
    return Ask<int>("getTotalMemSize");
}

int CDeviceInfo::GetSDKINT() {
    return Ask<int>("getSDKINT");
}

std::string CDeviceInfo::GetOSVersion() {
    return Ask<std::string>("getOSVersion");
}

std::string CDeviceInfo::GetDeviceName() {
    return Ask<std::string>("getProductModel");
}

std::string CDeviceInfo::GetCPUInfo() {
    return Ask<std::string>("getCPUInfo");
}

std::string CDeviceInfo::GetDeviceMac() {
    return Ask<std::string>("getDeviceMac");
}

std::string CDeviceInfo::GetCarrier() {
    return Ask<std::string>("getCarrier");
}

std::string CDeviceInfo::GetScreenResolution() {
    return Ask<std::string>("getScreenResolution");
}
