package com.quillmore.game.zorvant;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;

/**
 * What the test's host parts share: the record of calls, the answers the test sets, and the banner,
 * full-screen ad, loading and store methods. The game looks its methods up on AdviewHelper, which
 * finds these static ones here; each AdviewHelper adds the clock and memory as it needs.
 */
public class HostPartRecorder {
    /** Every call in order, by method name. */
    public static final List<String> calls = new ArrayList<>();
    /** What getSystemTime answers. */
    public static int systemTime;
    /** What getMemory answers. */
    public static int memory;
    /** Runs after each recorded call, on the game's thread, with the method's name; null for none. */
    public static Consumer<String> afterCall;

    protected HostPartRecorder() {}

    public static void show() {
        record("show");
    }

    public static void hide() {
        record("hide");
    }

    public static void setTopRight() {
        record("setTopRight");
    }

    public static void setTopCenter() {
        record("setTopCenter");
    }

    public static void showInterstitial() {
        record("showInterstitial");
    }

    public static void hideInterstitial() {
        record("hideInterstitial");
    }

    public static void hideLoading() {
        record("hideLoading");
    }

    public static void openStore() {
        record("openStore");
    }

    protected static void record(String name) {
        calls.add(name);
        if (afterCall != null) afterCall.accept(name);
    }
}
