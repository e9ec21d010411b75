package com.quillmore.game.zorvant;

/** The app's host part as the test sees it: records every call, answers the clock and memory it is given. */
public final class AdviewHelper extends HostPartRecorder {
    private AdviewHelper() {}

    /** The reward callback into the game. */
    public static native void awards();

    public static int getSystemTime() {
        record("getSystemTime");
        return systemTime;
    }

    public static int getMemory() {
        record("getMemory");
        return memory;
    }
}
