package com.orvo.lib;

public final class GameAccelerometer {
    public static native void onSensorChanged(float x, float y, float z, long timestamp);
}
