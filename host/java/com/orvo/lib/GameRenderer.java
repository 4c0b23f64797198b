package com.orvo.lib;

import com.orvo.host.Host;

/** The surface's renderer. Its native methods are called on the render thread, which is the library's main thread. */
public final class GameRenderer {
    static {
        System.loadLibrary("selkor");
    }

    public static void onSurfaceCreated(int width, int height) {
        Host.surfaceCreatedNanos = System.nanoTime();
        nativeInit(width, height);
    }

    public static void setAnimationInterval(double seconds) {
        Host.animationInterval = seconds;
    }

    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause(boolean flag);
    public static native void nativeOnResume();

    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys, double[] times);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys, double[] times);
    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys, double[] times);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys, double[] times);

    public static native boolean nativeKeyDown(int keyCode);
    public static native void nativeInsertText(String text);
    public static native void nativeDeleteBackward();
    public static native String nativeGetContentText();
}
