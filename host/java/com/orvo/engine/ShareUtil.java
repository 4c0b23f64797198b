package com.orvo.engine;

import com.orvo.host.Host;
import java.util.Arrays;

/** The desktop has nobody to share with. */
public final class ShareUtil {
    public static boolean hasSharePermission() { return true; }

    public static void shareFile(String first, String second) {
        Host.record(first, second);
        Host.answer(() -> JniProxy.nativeOnShareResult(false));
    }

    public static void shareImageFile(String path) {
        Host.record(path);
        Host.answer(() -> JniProxy.nativeOnShareResult(false));
    }

    public static void shareImageData(byte[] data) {
        Host.record(Arrays.toString(Arrays.copyOf(data, Math.min(data.length, 8))), data.length);
        Host.answer(() -> JniProxy.nativeOnShareResult(false));
    }
}
