// The callbacks of the Java half's services. They may come on any Java thread.

#include "jni/Export.h"
#include "services/device/DeviceControls.h"

SELKOR_EXPORT(void, lib_GameAccelerometer_onSensorChanged)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z, jlong time) {
    Jni::Guarded(__func__, [&] { Accelerometer::OnSensorChanged(x, y, z, static_cast<int32_t>(time)); });
}
