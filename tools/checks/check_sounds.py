#!/usr/bin/python3
# The songs and effects are real MP3 files that decode, each game song lasts past its song-timed
# moments, the menu song loops without a gap or a click, and the win and lose jingles are short.
import os
import subprocess
import tempfile
import wave

import numpy as np

from common import Check

# a game song must still be playing when its last moment (and what it starts) has come
LONGER_THAN = {"snd/pelvorin1.mp3": 61.0, "snd/pelvorin24.mp3": 59.0, "snd/pelvorin3.mp3": 27.0,
               "snd/pelvorin5.mp3": 30.0}
JINGLES = ("snd/gamewin.mp3", "snd/gamelose.mp3")
MENU = "snd/pelvorinmenu.mp3"


def decode(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.wav")
        subprocess.run(["lame", "--decode", "--silent", path, out], check=True)
        with wave.open(out) as w:
            rate = w.getframerate()
            x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
            if w.getnchannels() > 1:
                x = x.reshape(-1, w.getnchannels()).mean(axis=1)
    return x, rate


c = Check(__doc__)
m = c.manifest
wanted = [e.name for e in c.catalogue.of_kind("sound")]
c.expect(sorted(wanted) == sorted(m["sounds"]), "sounds in the manifest differ from the catalogue")
for name in sorted(m["sounds"]):
    path = c.path(name)
    if not c.expect(os.path.exists(path), "%s is missing" % name):
        continue
    with open(path, "rb") as f:
        head = f.read(4)
    c.expect(head[:3] == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0), "%s is not an MP3 stream" % name)
    x, rate = decode(path)
    seconds = len(x) / float(rate)
    c.expect(abs(seconds - m["sounds"][name]["duration"]) < 0.03,
             "%s decodes to %.3f s, the manifest says %.3f s" % (name, seconds, m["sounds"][name]["duration"]))
    c.expect(np.sqrt(np.mean(x ** 2)) > 500, "%s is nearly silent" % name)
    if name in LONGER_THAN:
        c.expect(seconds > LONGER_THAN[name], "%s lasts %.2f s, must be over %.1f s" % (name, seconds, LONGER_THAN[name]))
    if name in JINGLES:
        c.expect(0.8 <= seconds <= 4.0, "%s lasts %.2f s; a jingle is short" % (name, seconds))
    if name == MENU:
        c.expect(m["sounds"][name].get("loop") is True, "the menu song is not marked as a loop")
        # going from the last sample back to the first is no bigger a step than the music itself makes
        steps = np.abs(np.diff(x))
        seam = abs(x[0] - x[-1])
        c.expect(seam <= np.percentile(steps, 99.5), "the menu song clicks at its loop point (step %.0f)" % seam)
        c.expect(seconds > 8.0, "the menu song loop is too short")
c.done()
