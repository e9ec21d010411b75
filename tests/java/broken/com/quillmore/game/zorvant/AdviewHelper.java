package com.quillmore.game.zorvant;

/** A host part gone wrong: getMemory is missing and getSystemTime throws. */
public final class AdviewHelper extends HostPartRecorder {
    private AdviewHelper() {}

    public static native void awards();

    public static int getSystemTime() {
        record("getSystemTime");
        throw new IllegalStateException("clock unavailable");
    }
}
