package com.orvo.lib;

import com.orvo.host.Host;

/** Every video ends at once. */
public final class GameVideoHelper {
    public static void startVideo(String path) {
        Host.record(path);
        Host.answer(() -> nativeExecuteVideoEndCallback());
    }

    public static void stopVideo() { Host.record(); }

    public static native void nativeExecuteVideoEndCallback();
}
