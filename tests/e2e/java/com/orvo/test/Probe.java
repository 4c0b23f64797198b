package com.orvo.test;

import com.orvo.host.Host;
import com.orvo.lib.GameRenderer;
import com.orvo.lib.GameScriptBridge;

/** What the end-to-end tests' scripts call in Java. */
public final class Probe {
    public static String describe(int number, float fraction, boolean flag, String text) {
        return number + "|" + fraction + "|" + flag + "|" + text + "|" + text.length();
    }

    public static float half(int number) { return number / 2f; }
    public static boolean isEven(int number) { return number % 2 == 0; }
    public static String nothing() { return null; }
    public static void fail() { throw new IllegalStateException("thrown on purpose"); }

    /** Calls a script function, releases it, and calls it again. */
    public static String callBack(int function) {
        int answer = GameScriptBridge.callLuaFunctionWithString(function, "from Java \uD83D\uDE00");
        int retained = GameScriptBridge.retainLuaFunction(function);
        GameScriptBridge.releaseLuaFunction(function);
        int left = GameScriptBridge.releaseLuaFunction(function);
        return answer + " " + retained + " " + left + " " + GameScriptBridge.callLuaFunctionWithString(function, "");
    }

    /** From another thread: asks a script function, and passes its answer on to a global one. */
    public static void callBackLater(int function, String global) {
        new Thread(() -> {
            int answer = GameScriptBridge.callLuaFunctionWithString(function, "later");
            GameScriptBridge.callLuaGlobalFunctionWithString(global, Integer.toString(answer));
        }).start();
    }

    /** The pace that the library last set, in microseconds a frame. */
    public static int animationMicros() { return (int) Math.round(Host.animationInterval * 1e6); }

    public static float millisSinceSurface() { return (System.nanoTime() - Host.surfaceCreatedNanos) / 1e6f; }

    public static String threadName() { return Thread.currentThread().getName(); }

    public static void touchWithUnequalArrays() {
        GameRenderer.nativeTouchesBegin(new int[] {1, 2, 3}, new float[] {5}, new float[] {6, 7}, new double[] {0});
        GameRenderer.nativeTouchesCancel(new int[] {1}, null, new float[0], null);
    }
}
