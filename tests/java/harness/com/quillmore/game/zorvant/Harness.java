package com.quillmore.game.zorvant;

/** The native test entry of libzorvant.so: the zorvant program, headless, on the calling thread. */
public final class Harness {
    static {
        System.loadLibrary("zorvant");
    }

    private Harness() {}

    /** Runs the headless host with these command-line arguments; returns its exit status. */
    public static native int run(String[] args);

    /** Writes the game's debug lines on stderr from now on. */
    public static native void setLogEcho(boolean on);
}
