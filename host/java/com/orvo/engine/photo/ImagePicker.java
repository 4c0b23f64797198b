package com.orvo.engine.photo;

import com.orvo.host.Host;

/** There is no camera: the answer is the path that was asked for. */
public final class ImagePicker {
    public static void createDirectory(String path, boolean flag, int number) { Host.record(path, flag, number); }

    public static void pickImageFromPhotoLibrary(String path, boolean flag, int first, int second, String text) {
        Host.record(path, flag, first, second, text);
        Host.answer(() -> nativeOnPhotoResult(path));
    }

    public static void pickImageFromCamera(String path, boolean flag, int first, int second, String text) {
        Host.record(path, flag, first, second, text);
        Host.answer(() -> nativeOnPhotoResult(path));
    }

    public static native void nativeOnPhotoResult(String path);
}
