/*
 * Turns each notice of battery or network into a call of the matching IApp method, values
 * unchanged.
 */
#include "services/device/DeviceInfoHelper.h"

#include "services/Application.h"

void DeviceInfoHelper::OnSetBatteryInfo(float level, bool charging) {
    TellApplication(&Zandrel::IApp::OnBatteryStatusChanged, level, charging);
}

void DeviceInfoHelper::OnSetReachabilityInfo(int type) {
    TellApplication(&Zandrel::IApp::OnDeviceNetTypeChanged, type);
}
