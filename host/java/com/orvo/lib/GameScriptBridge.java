package com.orvo.lib;

/** Calls into the scripts. From another thread than the render thread each call waits for the next frame. */
public final class GameScriptBridge {
    public static native int callLuaFunctionWithString(int functionId, String value);
    public static native int callLuaGlobalFunctionWithString(String name, String value);
    public static native int retainLuaFunction(int functionId);
    public static native int releaseLuaFunction(int functionId);
}
