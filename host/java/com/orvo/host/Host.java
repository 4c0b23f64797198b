package com.orvo.host;

/** What the launcher and the stand-in classes tell each other. */
public final class Host {
    /** The application's directory; set by the launcher. */
    public static final String GAME_DIRECTORY = System.getProperty("selkor.game");

    /** The zip that stands for the application's package, and the expansion file; empty when not given. */
    public static final String APK = System.getProperty("selkor.apk", "");
    public static final String EXPANSION_FILE = System.getProperty("selkor.expansion", "");

    /** The surface's size as "WIDTHxHEIGHT"; set by the launcher. */
    public static final String SCREEN_SIZE = System.getProperty("selkor.size");

    /** Seconds from frame to frame. */
    public static volatile double animationInterval = 1.0 / 60;

    public static volatile long surfaceCreatedNanos;
    public static volatile boolean engineStarted;
    public static volatile boolean scriptCrashed;
    public static volatile boolean terminated;

    private Host() {}

    /** Shows a call that a device would act on, as "[java] Class.method(arguments)". */
    public static void record(Object... arguments) {
        StackTraceElement caller = new Throwable().getStackTrace()[1];
        String className = caller.getClassName();
        StringBuilder line = new StringBuilder("[java] ");
        line.append(className.substring(className.lastIndexOf('.') + 1)).append('.').append(caller.getMethodName());
        line.append('(');
        for (int i = 0; i < arguments.length; ++i) line.append(i == 0 ? "" : ", ").append(arguments[i]);
        System.out.println(line.append(')'));
    }

    /** Answers as a device does: later, from another thread, and in the order asked. */
    public static void answer(Runnable callback) {
        Answers.THREAD.execute(callback);
    }

    private static final class Answers {
        static final java.util.concurrent.Executor THREAD = java.util.concurrent.Executors.newSingleThreadExecutor();
    }
}
