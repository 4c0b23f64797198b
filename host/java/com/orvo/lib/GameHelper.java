package com.orvo.lib;

import com.orvo.host.Host;

public final class GameHelper {
    private static final float GRAVITY = 9.81f;

    /** The desktop lies flat on its back. */
    public static void enableGravity() {
        Host.record();
        Host.answer(() -> GameAccelerometer.onSensorChanged(0, 0, GRAVITY, System.nanoTime()));
    }

    public static void disableGravity() { Host.record(); }
}
