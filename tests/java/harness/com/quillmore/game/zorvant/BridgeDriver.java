package com.quillmore.game.zorvant;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Plays the game in libzorvant.so from a Java VM. {@code BridgeDriver SCENARIO CLASSES LIBDIR WORKDIR}
 * starts a second VM with JNI checks on, which loads the library, plays the scenario against the
 * recording host part (or the broken one) and checks the calls; this VM then checks what the game's
 * VM wrote on stderr: no JNI warnings, one report per thrown exception, the reward's log line.
 */
public final class BridgeDriver {
    private static final String CLOCK_REPORT =
            "java call com/quillmore/game/zorvant/AdviewHelper.getSystemTime()I failed: "
                    + "java.lang.IllegalStateException: clock unavailable";
    // Launch, the menu, the shop and back, game 1 with a pause and the back key, the exit question.
    private static final String[] PLAY = {
        "wait 3", "dump DIR/menu.json",
        "tap 42 59", "wait 1", "dump DIR/shop.json",
        "tap 40 44", "wait 1",
        "tap 267 43", "wait 1",
        "tap 96 245", "wait 2",
        "tap 240 160", "wait 1",
        "tap 30 30", "wait 1", "dump DIR/paused.json",
        "tap 156 160", "wait 1",
        "back", "wait 1",
        "tap 240 160", "wait 1",
        "back", "wait 1", "dump DIR/exit.json",
        "tap 183 60", "wait 1",
    };
    private static final String[] MENU_ONLY = {"wait 3", "dump DIR/menu.json"};
    // A long run: the game's one native call never returns, so every leaked reference would stay.
    private static final int ROUNDS = 25;
    private static final String[] SHOP_AND_BACK = {"tap 42 59", "wait 1", "tap 40 44", "wait 1"};
    private static final List<String> SHOP_AND_BACK_CALLS = Arrays.asList("setTopRight", "setTopCenter", "show");
    private static final String[] PAUSE_AND_CONTINUE = {"tap 30 30", "wait 1", "tap 156 160", "wait 1"};
    private static final List<String> PAUSE_AND_CONTINUE_CALLS = Arrays.asList("showInterstitial", "hideInterstitial");
    private static final List<String> PLAY_CALLS = Arrays.asList(
            "getMemory", "hide", "hideLoading", "show",  // launch, menu
            "setTopRight", "setTopCenter", "show",  // shop and back to the menu
            "showInterstitial", "hideInterstitial",  // pause, continue
            "showInterstitial", "hideInterstitial",  // back key pauses, to the selector
            "showInterstitial", "hideInterstitial");  // exit question, confirmed

    private final List<String> failures = new ArrayList<>();

    private BridgeDriver() {}

    public static void main(String[] args) throws Exception {
        BridgeDriver driver = new BridgeDriver();
        if (args.length == 3 && args[0].equals("--child")) {
            driver.playScenario(args[1], Paths.get(args[2]));
        } else if (args.length == 4) {
            driver.runScenario(args[0], Paths.get(args[1]), Paths.get(args[2]), Paths.get(args[3]));
        } else {
            System.err.println("usage: BridgeDriver play|long|art-310|art-311|broken|absent CLASSES LIBDIR WORKDIR");
            System.exit(2);
        }
        for (String failure : driver.failures) System.out.println("FAIL: " + failure);
        System.out.println(driver.failures.isEmpty() ? "PASS" : "FAILED");
        System.exit(driver.failures.isEmpty() ? 0 : 1);
    }

    private void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private void checkEqual(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected " + expected + ", got " + actual);
    }

    // ---- this VM: start the game's VM and read its stderr ----

    private void runScenario(String scenario, Path classes, Path libDir, Path work) throws Exception {
        Files.createDirectories(work);
        // "absent": the VM has no host part class at all.
        String classPath = classes.resolve("harness").toString();
        if (!scenario.equals("absent"))
            classPath += File.pathSeparator + classes.resolve(scenario.equals("broken") ? "broken" : "recording");
        Path java = Paths.get(System.getProperty("java.home"), "bin", "java");
        List<String> command = Arrays.asList(java.toString(), "-Xcheck:jni", "-Djava.library.path=" + libDir,
                "-cp", classPath, BridgeDriver.class.getName(), "--child", scenario, work.toString());
        Path out = work.resolve("stdout.txt");
        Path err = work.resolve("stderr.txt");
        int status = new ProcessBuilder(command).redirectOutput(out.toFile()).redirectError(err.toFile())
                .start().waitFor();
        String stdout = read(out);
        String stderr = read(err);
        System.out.print(stdout);
        System.out.println("--- stderr of the game's VM ---");
        System.out.print(stderr);
        System.out.println("---");
        checkEqual(0, status, "exit status of the game's VM");

        // The VM's JNI checks write to stdout.
        List<String> lines = Arrays.asList(stderr.split("\n"));
        for (String line : (stdout + stderr).split("\n"))
            check(!line.startsWith("WARNING") && !line.contains("FATAL ERROR"), "JNI check: " + line);
        Matcher thrown = Pattern.compile("(?m)^thrown: (\\d+)$").matcher(stdout);
        check(thrown.find(), "the game's VM reports how often the host part threw");
        int throws_ = thrown.find(0) ? Integer.parseInt(thrown.group(1)) : -1;
        checkEqual(throws_, count(lines, CLOCK_REPORT), "reports of the thrown exception on stderr");
        if (scenario.equals("broken")) check(throws_ > 0, "the broken clock was called");
        checkEqual(scenario.equals("play") ? 1 : 0, count(lines, "native awards"), "\"native awards\" lines");
    }

    private static int count(List<String> lines, String wanted) {
        int n = 0;
        for (String line : lines)
            if (line.equals(wanted)) ++n;
        return n;
    }

    // ---- the game's VM ----

    private void playScenario(String scenario, Path work) throws Exception {
        if (scenario.equals("absent")) {
            playWithoutHostPart(work);
            return;
        }
        boolean menuOnly = scenario.startsWith("art-");
        HostPartRecorder.memory = menuOnly ? Integer.parseInt(scenario.substring(4)) : 512;
        HostPartRecorder.systemTime = scenario.equals("art-310") ? 10079 : 10080;
        Path save = work.resolve("save.db");
        Files.deleteIfExists(save);
        Path script = work.resolve("script.txt");
        List<String> lines = new ArrayList<>(Arrays.asList(menuOnly ? MENU_ONLY : PLAY));
        List<String> expected = new ArrayList<>(menuOnly ? PLAY_CALLS.subList(0, 4) : PLAY_CALLS);
        if (scenario.equals("long") || scenario.equals("broken")) {
            // More trips to the shop from the first menu, and more pauses after the first one.
            int menu = lines.indexOf("dump DIR/menu.json") + 1;
            int pause = lines.indexOf("dump DIR/paused.json") + 3;
            lines.addAll(pause, repeat(Arrays.asList(PAUSE_AND_CONTINUE), ROUNDS));
            lines.addAll(menu, repeat(Arrays.asList(SHOP_AND_BACK), ROUNDS));
            expected.addAll(9, repeat(PAUSE_AND_CONTINUE_CALLS, ROUNDS));
            expected.addAll(4, repeat(SHOP_AND_BACK_CALLS, ROUNDS));
        }
        lines.replaceAll(line -> line.replace("DIR", work.toString()));
        Files.write(script, lines, StandardCharsets.UTF_8);
        if (scenario.equals("play")) HostPartRecorder.afterCall = name -> {
            if (name.equals("setTopRight")) awardInShop(save);
        };

        Harness.setLogEcho(true);
        int status = Harness.run(new String[] {"--lang", "en", "--seed", "7", "--save", save.toString(),
                                               "--script", script.toString()});
        checkEqual(0, status, "exit status of the run");
        List<String> calls = new ArrayList<>(HostPartRecorder.calls);
        System.out.println("calls: " + String.join(" ", calls));
        int clockCalls = 0;
        for (String call : calls)
            if (call.equals("getSystemTime")) ++clockCalls;
        System.out.println("thrown: " + (scenario.equals("broken") ? clockCalls : 0));

        String menu = read(work.resolve("menu.json"));
        switch (scenario) {
        case "play":
        case "long":
            checkPlayCalls(calls, expected);
            checkArt(menu, "hd", 2.0);
            checkEqual(2, badges(menu), "menu badges at clock 10080 over stamps 0");
            checkEqual("0", gold(read(work.resolve("shop.json"))), "gold in the shop after the reward");
            check(!read(work.resolve("paused.json")).contains("\"host\""), "no stand-in answers where the VM does");
            break;
        case "art-310":
            checkPlayCalls(calls, expected);
            checkArt(menu, "", 1.0);
            checkEqual(0, badges(menu), "menu badges at clock 10079 over stamps 0");
            break;
        case "art-311":
            checkPlayCalls(calls, expected);
            checkArt(menu, "hd", 2.0);
            break;
        case "broken":
            // getMemory is missing (0: the standard art) and the clock throws (0: no prompt is due).
            checkPlayCalls(calls, expected.subList(1, expected.size()));
            checkArt(menu, "", 1.0);
            checkEqual(0, badges(menu), "menu badges with a clock that yields 0");
            check(clockCalls > 0, "the clock was asked");
            break;
        default:
            failures.add("unknown scenario " + scenario);
        }
    }

    private static List<String> repeat(List<String> items, int times) {
        List<String> all = new ArrayList<>();
        for (int i = 0; i < times; ++i) all.addAll(items);
        return all;
    }

    // Every look-up fails: the game plays the whole script, with the standard art and no prompts due.
    private void playWithoutHostPart(Path work) throws Exception {
        Path script = work.resolve("script.txt");
        List<String> lines = new ArrayList<>(Arrays.asList(PLAY));
        lines.replaceAll(line -> line.replace("DIR", work.toString()));
        Files.write(script, lines, StandardCharsets.UTF_8);
        int status = Harness.run(new String[] {"--lang", "en", "--seed", "7", "--script", script.toString()});
        checkEqual(0, status, "exit status of the run");
        String menu = read(work.resolve("menu.json"));
        checkArt(menu, "", 1.0);
        checkEqual(0, badges(menu), "menu badges with no clock");
        check(read(work.resolve("exit.json")).contains("\"ConfirmDiag\""), "the exit question is reached");
        System.out.println("thrown: 0");
    }

    // The calls other than the clock, in order, and the clock asked before the menu shows the banner.
    private void checkPlayCalls(List<String> calls, List<String> expected) {
        List<String> withoutClock = new ArrayList<>(calls);
        withoutClock.removeIf(call -> call.equals("getSystemTime"));
        checkEqual(expected, withoutClock, "host part calls");
        int firstClock = calls.indexOf("getSystemTime");
        check(firstClock >= 0 && firstClock < calls.indexOf("show"), "the clock is read before the menu shows");
    }

    // The ad network's reward arrives while the shop is open: the log line, and nothing saved.
    private void awardInShop(Path save) {
        try {
            byte[] before = Files.readAllBytes(save);
            AdviewHelper.awards();
            check(Arrays.equals(before, Files.readAllBytes(save)), "the save record is unchanged by the reward");
        } catch (IOException e) {
            failures.add("reading the save file: " + e);
        }
    }

    private void checkArt(String dump, String directory, double scale) {
        Matcher art = Pattern.compile("\"art\"\\s*:\\s*\\{\\s*\"directory\"\\s*:\\s*\"([^\"]*)\"\\s*,"
                                      + "\\s*\"scale\"\\s*:\\s*([0-9.]+)").matcher(dump);
        check(art.find(), "the dump names the art");
        if (art.find(0)) {
            checkEqual(directory, art.group(1), "resource directory");
            checkEqual(scale, Double.parseDouble(art.group(2)), "content scale");
        }
    }

    private static int badges(String dump) {
        Matcher badge = Pattern.compile("\"frame\"\\s*:\\s*\"msg_01\\.png\"").matcher(dump);
        int n = 0;
        while (badge.find()) ++n;
        return n;
    }

    private static String gold(String dump) {
        Matcher label = Pattern.compile("\"tag\"\\s*:\\s*22,\\s*\"text\"\\s*:\\s*\"([^\"]*)\"").matcher(dump);
        return label.find() ? label.group(1) : "(no gold label)";
    }

    private static String read(Path path) throws IOException {
        return path.toFile().exists() ? new String(Files.readAllBytes(path), StandardCharsets.UTF_8) : "";
    }
}
