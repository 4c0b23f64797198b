package com.orvo.engine.voice;

import com.orvo.host.Host;

/** Speech recognition that always hears the same. */
public final class IFlyTekManager {
    public static void initIFlyTek() { Host.record(); }

    public static void startVoiceRecognize(String file) {
        Host.record(file);
        Host.answer(() -> onRecognize(file, "hello", 0));
    }

    public static native void onRecognize(String file, String words, int code);
}
