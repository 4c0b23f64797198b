package com.orvo.lib;

import com.orvo.host.Host;

/** The desktop's keyboard is always there. */
public final class GameGLSurfaceView {
    public static void openIMEKeyboard() { Host.record(); }
    public static void closeIMEKeyboard() { Host.record(); }
}
