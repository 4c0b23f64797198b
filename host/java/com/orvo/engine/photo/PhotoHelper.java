package com.orvo.engine.photo;

import com.orvo.host.Host;

/** There is no camera: the answer is the path that was asked for. */
public final class PhotoHelper {
    public static void createPhotoDirectory(String path, boolean flag) { Host.record(path, flag); }

    public static void openCamera(String path) {
        Host.record(path);
        Host.answer(() -> nativeOnPhotoResult(path));
    }

    public static void openPhoto(String path) {
        Host.record(path);
        Host.answer(() -> nativeOnPhotoResult(path));
    }

    public static native void nativeOnPhotoResult(String path);
}
