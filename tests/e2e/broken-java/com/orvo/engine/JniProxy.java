package com.orvo.engine;

/** A store channel whose methods throw, have another signature, or are missing. */
public final class JniProxy {
    public static String getUserID() { throw new IllegalStateException("no user"); }
    public static void login(String request) { throw new IllegalStateException("no network"); }
    public static int isGuest() { return 1; }
    public static String getPlatformID() { return "still alive"; }
}
