package com.orvo.engine.voice;

import com.orvo.host.Host;

/** Voice messages without sound: each step ends at once. */
public final class TalkRayManager {
    private static final int DONE = 0;

    public static void initTalkRay(String userId) { Host.record(userId); }
    public static void setPlayBackVolume(float volume) { Host.record(volume); }
    public static void cleanAllAudioFiles() { Host.record(); }
    public static void cleanPCMFile(String file) { Host.record(file); }
    public static void cleanTMFFile(String file) { Host.record(file); }

    public static int getVolume(int which) {
        Host.record(which);
        return 50;
    }

    public static void startRecordingAudio(String file) {
        Host.record(file);
        Host.answer(() -> onStartRecord(file, DONE));
    }

    public static void stopRecordingAudio() {
        Host.record();
        Host.answer(() -> onStopRecord(DONE));
    }

    public static void uploadRecordAudio(String file) {
        Host.record(file);
        Host.answer(() -> onUploadAudio(file, "voice:" + file, DONE));
    }

    public static void downloadAudio(String url, String file) {
        Host.record(url, file);
        Host.answer(() -> onDownloadAudio(file, url, DONE));
    }

    public static void playAudioFile(String file) {
        Host.record(file);
        Host.answer(() -> onPlayAudioFinished(file, DONE));
    }

    public static void stopPlayingAudioRecording() {
        Host.record();
        Host.answer(() -> onPlayAudioStoped(DONE));
    }

    public static native void onStartRecord(String file, int code);
    public static native void onStopRecord(int code);
    public static native void onUploadAudio(String file, String url, int code);
    public static native void onDownloadAudio(String file, String url, int code);
    public static native void onPlayAudioFinished(String file, int code);
    public static native void onPlayAudioStoped(int code);
}
