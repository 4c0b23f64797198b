package com.orvo.engine.sms;

import com.orvo.host.Host;

/** One message arrives for whoever registers. */
public final class SMSHelper {
    public static void Register() {
        Host.record();
        Host.answer(() -> nativeNotifySMS("desktop", "hello"));
    }

    public static void UnRegister() { Host.record(); }

    public static native void nativeNotifySMS(String first, String second);
}
