# The songs and jingles: small chiptune arrangements synthesised with numpy, encoded to MP3 by lame.
# Each game song marks its song-timed moments (horses going wild, invincibility, combo windows) with
# a louder, brighter passage so that what happens on screen is heard too.
import math
import os
import subprocess
import wave

import numpy as np

RATE = 44100
# lame writes no dates and no tags here, so the same samples always give the same bytes
LAME = ["lame", "-m", "m", "-b", "96", "--cbr", "-q", "2", "--noreplaygain", "--silent"]
# The web page's songs, half the bytes: a phone's speaker plays 300 Hz to 8 kHz, and at 48 kbit/s lame
# keeps everything under 11 kHz (from 300 Hz to 8 kHz every song's level is within 0.15 dB of its 96
# kbit/s file's, its loudness the same, so the effects stay as far above it). The same rate gives the
# same frames, so a song lasts exactly as long as the game's own.
WEB_SONG_LAME = ["lame", "-m", "m", "-b", "48", "--cbr", "--resample", "44.1", "-q", "2", "--noreplaygain",
                 "--silent"]

# Song designs: tempo, key (MIDI note of the tonic), chord roots (scale degrees per bar) and the moments
# (seconds from the start) where a passage of `boost` seconds gets the hook.
SONGS = {
    "song:1": {"bpm": 128, "key": 57, "prog": [0, 5, 3, 4], "moments": [49.0, 53.4], "boost": 6.0, "seed": 11},
    "song:24": {"bpm": 120, "key": 55, "prog": [0, 3, 4, 0, 5, 3, 1, 4], "moments": [50.0, 51.1], "boost": 7.0,
                "seed": 24},
    "song:3": {"bpm": 136, "key": 60, "prog": [0, 4, 5, 3], "moments": [0.1, 7.8, 14.6, 22.0], "boost": 5.0,
               "seed": 3},
    "song:5": {"bpm": 124, "key": 58, "prog": [5, 3, 0, 4], "moments": [23.7], "boost": 5.5, "seed": 5},
    "song:common": {"bpm": 112, "key": 53, "prog": [0, 5, 3, 4], "moments": [], "boost": 0.0, "seed": 7},
    "song:menu": {"bpm": 120, "key": 60, "prog": [0, 5, 3, 4], "moments": [], "boost": 0.0, "seed": 1, "loop": True},
}

MAJOR = [0, 2, 4, 5, 7, 9, 11]


def freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def envelope(n, attack, release, sustain=1.0, decay=0.0):
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    env = np.ones(n, dtype=np.float64) * sustain
    env[:min(a, n)] = np.linspace(0.0, 1.0, min(a, n))
    if decay > 0:
        d = int(decay * RATE)
        seg = slice(a, min(a + d, n))
        env[seg] = np.linspace(1.0, sustain, max(0, min(a + d, n) - a))
    if n > r:
        env[-r:] *= np.linspace(1.0, 0.0, r)
    return env


def tone(f, dur, wave="square", vib=0.0, duty=0.5):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    ph = f * t
    if vib:
        ph = ph + vib * np.sin(2 * math.pi * 5.5 * t) / (2 * math.pi * 5.5) * f * 0.01
    ph = ph % 1.0
    if wave == "square":
        return np.where(ph < duty, 1.0, -1.0)
    if wave == "tri":
        return 4.0 * np.abs(ph - 0.5) - 1.0
    if wave == "saw":
        return 2.0 * ph - 1.0
    return np.sin(2 * math.pi * ph)


class Mix:
    def __init__(self, seconds, wrap=False):
        self.n = int(round(seconds * RATE))
        self.wrap = wrap
        self.buf = np.zeros(self.n + RATE * 2, dtype=np.float64)

    def add(self, start, sig, gain):
        i = int(round(start * RATE))
        if i >= self.n:
            return
        j = min(i + len(sig), len(self.buf))
        self.buf[i:j] += sig[:j - i] * gain

    def out(self):
        b = self.buf.copy()
        if self.wrap:
            # the tail past the end is laid over the start: the loop point has no seam
            tail = len(b) - self.n
            b[:tail] += b[self.n:]
        return b[:self.n]


def kick(rng):
    n = int(0.25 * RATE)
    t = np.arange(n) / RATE
    f = 50 + 110 * np.exp(-t * 30)
    return np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t * 12)


def snare(rng):
    n = int(0.18 * RATE)
    t = np.arange(n) / RATE
    noise = rng.uniform(-1, 1, n)
    return (noise * 0.7 + 0.3 * np.sin(2 * math.pi * 190 * t)) * np.exp(-t * 22)


def hat(rng, open_=False):
    n = int((0.12 if open_ else 0.04) * RATE)
    noise = rng.uniform(-1, 1, n)
    noise = np.diff(np.concatenate([[0.0], noise]))  # a first difference keeps only the hiss
    return noise * np.exp(-np.arange(n) / RATE * (18 if open_ else 70))


def chord_notes(key, degree):
    root = key + MAJOR[degree % 7]
    third = key + MAJOR[(degree + 2) % 7] + (12 if (degree + 2) >= 7 else 0)
    fifth = key + MAJOR[(degree + 4) % 7] + (12 if (degree + 4) >= 7 else 0)
    return root, third, fifth


def render_song(design, seconds):
    rng = np.random.default_rng(design["seed"])
    beat = 60.0 / design["bpm"]
    bar = beat * 4
    loop = design.get("loop", False)
    if loop:
        bars = max(1, int(round(seconds / bar)))
        seconds = bars * bar
    m = Mix(seconds, wrap=loop)
    drums = {"k": kick(rng), "s": snare(rng), "h": hat(rng), "o": hat(rng, True)}
    key = design["key"]
    prog = design["prog"]
    # a motif of eight eighth-notes per bar, as scale steps over the chord root; varied every fourth bar
    motifs = [[int(v) for v in rng.integers(0, 8, 8)] for _ in range(4)]
    rests = [[bool(v) for v in rng.random(8) < 0.22] for _ in range(4)]

    def boosted(t):
        return any(mo <= t < mo + design["boost"] for mo in design["moments"])

    nbars = int(math.ceil(seconds / bar))
    for b in range(nbars):
        t0 = b * bar
        deg = prog[b % len(prog)]
        root, third, fifth = chord_notes(key, deg)
        intro = b < 2 and not loop
        # pad chord
        for note in (root, third, fifth):
            sig = tone(freq(note), bar, "saw") * 0.5 + tone(freq(note) * 1.003, bar, "saw") * 0.5
            m.add(t0, sig * envelope(len(sig), 0.08, 0.3), 0.035)
        # bass on every beat, octave jumps on the off-beats
        for k in range(8):
            tb = t0 + k * beat / 2
            note = root - 24 + (12 if k % 2 else 0)
            sig = tone(freq(note), beat / 2 * 0.9, "tri")
            m.add(tb, sig * envelope(len(sig), 0.005, 0.05), 0.22 if not intro else 0.12)
        # drums
        for k in range(16):
            tb = t0 + k * beat / 4
            hot = boosted(tb)
            if k % 4 == 0:
                m.add(tb, drums["k"], 0.55)
            if k % 8 == 4 and not intro:
                m.add(tb, drums["s"], 0.32)
            if k % 2 == 0 or hot:
                m.add(tb, drums["o" if (k % 8 == 6) else "h"], 0.10 if not hot else 0.14)
            if hot and k % 4 == 2:
                m.add(tb, drums["k"], 0.35)
        # lead
        if intro:
            continue
        var = (b // 4) % len(motifs)
        for k in range(8):
            tb = t0 + k * beat / 2
            hot = boosted(tb)
            if rests[var][k] and not hot:
                continue
            step = motifs[var][k]
            note = key + 12 + MAJOR[(deg + step) % 7] + 12 * ((deg + step) // 7)
            if hot:
                note += 12 if k % 2 == 0 else 7
            dur = beat / 2 * (0.95 if hot else 0.8)
            sig = tone(freq(note), dur, "square", vib=0.4, duty=0.25 if hot else 0.5)
            m.add(tb, sig * envelope(len(sig), 0.005, 0.06, 0.7, 0.08), 0.09 if hot else 0.075)
            if hot:
                echo = tone(freq(note + 12), dur, "tri")
                m.add(tb + beat / 4, echo * envelope(len(echo), 0.005, 0.05), 0.05)
    pcm = m.out()
    if not loop:
        fade = int(1.2 * RATE)
        pcm[-fade:] *= np.linspace(1.0, 0.0, fade)
        pcm[:int(0.01 * RATE)] *= np.linspace(0.0, 1.0, int(0.01 * RATE))
    return pcm


# The jingle waits this long before its first note: the success or failure sound of the round's last
# moment is played on the same frame and must be heard first.
JINGLE_LEAD = 0.3


def render_jingle(kind, seconds):
    m = Mix(seconds)
    lead = JINGLE_LEAD
    if kind == "win":
        notes = [(lead, 72, 0.15), (lead + 0.15, 76, 0.15), (lead + 0.3, 79, 0.15), (lead + 0.45, 84, 0.9)]
        for t, note, d in notes:
            for w, g in (("square", 0.12), ("tri", 0.12)):
                sig = tone(freq(note), d, w, vib=0.6)
                m.add(t, sig * envelope(len(sig), 0.005, min(0.25, d / 2)), g)
        for note in (60, 64, 67, 72):
            sig = tone(freq(note), 1.4, "saw")
            m.add(lead + 0.45, sig * envelope(len(sig), 0.02, 0.8), 0.05)
        rng = np.random.default_rng(9)
        for k in range(6):
            m.add(lead + 0.45 + k * 0.12, hat(rng, True), 0.12)
    else:
        notes = [(lead, 67, 0.35), (lead + 0.38, 66, 0.35), (lead + 0.76, 65, 0.35), (lead + 1.14, 64, 0.8)]
        for t, note, d in notes:
            n = int(d * RATE)
            tt = np.arange(n) / RATE
            bend = 1.0 - (0.06 if note == 64 else 0.0) * tt / d  # an array, so that the phase runs
            ph = np.cumsum(freq(note) * bend) / RATE
            sig = (2.0 * (ph % 1.0) - 1.0) * 0.6 + np.sin(2 * math.pi * ph) * 0.4
            wob = 1.0 + 0.3 * np.sin(2 * math.pi * 6 * tt) if note == 64 else 1.0
            m.add(t, sig * envelope(n, 0.01, 0.2) * wob, 0.2)
    pcm = m.out()
    fade = int(0.15 * RATE)
    pcm[-fade:] *= np.linspace(1.0, 0.0, fade)
    return pcm


def _band(noise, low, high):
    """Noise kept between two frequencies (Hz), by a mask over its spectrum."""
    spectrum = np.fft.rfft(noise)
    f = np.fft.rfftfreq(len(noise), 1.0 / RATE)
    spectrum[(f < low) | (f > high)] = 0.0
    return np.fft.irfft(spectrum, len(noise))


def render_effect(kind, seconds):
    """The short effects of what the player does. A phone speaker plays little under 300 Hz, so each effect
    carries its character between 1 and 4 kHz, where the songs are quiet."""
    n = int(round(seconds * RATE))
    t = np.arange(n) / RATE
    rng = np.random.default_rng(len(kind) * 7 + 3)
    noise = rng.uniform(-1, 1, n)
    if kind == "hit":
        # a bright "tock": a click, a pitched ping falling from 2.6 to 1.6 kHz, a little body beneath
        click = _band(noise, 3000, 10000) * np.exp(-t * 350) * 4.0
        ping_f = 1600 + 1000 * np.exp(-t * 60)
        ping = np.sin(2 * math.pi * np.cumsum(ping_f) / RATE) * np.exp(-t * 22)
        ping += 0.45 * np.sin(2 * math.pi * np.cumsum(ping_f * 1.51) / RATE) * np.exp(-t * 35)
        body = np.sin(2 * math.pi * np.cumsum(180 + 240 * np.exp(-t * 50)) / RATE) * np.exp(-t * 30)
        pcm = click + ping + body * 0.35
    elif kind == "bonk":
        # a dull wooden knock for a bad outcome on land: a hollow tone with no click on top
        f0 = 420 + 180 * np.exp(-t * 40)
        tone_ = np.sin(2 * math.pi * np.cumsum(f0) / RATE) * np.exp(-t * 18)
        hollow = np.sin(2 * math.pi * np.cumsum(f0 * 2.74) / RATE) * np.exp(-t * 30)
        knock = _band(noise, 900, 2200) * np.exp(-t * 120)
        pcm = tone_ * 0.5 + hollow * 1.0 + knock * 1.2
    elif kind == "splash":
        # water: bright falling hiss with a few bubbles
        hiss = _band(noise, 1200, 7000) * np.exp(-t * 10) * (1.0 - np.exp(-t * 300))
        bubbles = np.zeros(n)
        for k in range(5):
            start = int((0.03 + 0.05 * k + rng.uniform(0, 0.02)) * RATE)
            m = min(n - start, int(0.04 * RATE))
            if m <= 0:
                continue
            tt = np.arange(m) / RATE
            f = rng.uniform(900, 1500) * (1.0 + tt * 12)
            bubbles[start:start + m] += np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-tt * 80)
        pcm = hiss * 1.6 + bubbles * 0.5
    elif kind == "coin":
        # two quick bell notes, the second higher
        pcm = np.zeros(n)
        for start, note in ((0.0, 88), (0.07, 95)):
            i = int(start * RATE)
            tt = t[:n - i]
            bell = np.sin(2 * math.pi * freq(note) * tt) + 0.3 * np.sin(2 * math.pi * freq(note) * 2.01 * tt)
            pcm[i:] += bell * np.exp(-tt * 14)
    elif kind == "button":
        tri = 2.0 * np.abs(2.0 * ((freq(84) * t) % 1.0) - 1.0) - 1.0
        pcm = tri * np.exp(-t * 45) + np.diff(np.concatenate([[0.0], noise])) * np.exp(-t * 300) * 0.3
    elif kind == "throw":
        # a whoosh: band noise swelling and fading, its band sweeping up
        shape = np.sin(math.pi * np.clip(t / seconds, 0, 1)) ** 2
        pcm = (_band(noise, 1000, 2500) * (1 - t / seconds) + _band(noise, 2000, 5000) * (t / seconds)) * shape
    elif kind == "burn":
        # a crackling roar: a low rumble, a hiss of flame and sharp crackles
        roar = np.convolve(noise, np.ones(30) / 30.0, mode="same") * 3.0
        hiss = _band(noise, 1500, 4500) * 0.8
        crackles = (rng.uniform(0, 1, n) > 0.997) * rng.uniform(-1, 1, n)
        crackles = _band(np.convolve(crackles, np.exp(-np.arange(200) / 12.0), mode="same"), 800, 6000)
        pcm = (roar * 0.6 + hiss + crackles * 2.0) * np.minimum(1.0, t * 12) * np.exp(-t * 2.5)
    else:
        raise KeyError("no effect %r" % kind)
    fade = max(1, int(0.02 * RATE))
    pcm[-fade:] *= np.linspace(1.0, 0.0, fade)
    return pcm


def active_rms(pcm):
    """The level of a sound where it sounds: the mean power of its 10 ms windows within 20 dB of the
    loudest, as dBFS."""
    win = int(0.01 * RATE)
    count = len(pcm) // win
    power = np.mean(pcm[:count * win].reshape(count, win) ** 2, axis=1)
    loud = power[power > power.max() / 100.0]
    return 10.0 * math.log10(max(float(loud.mean()), 1e-20))


# The mix's gain staging, in active level (dBFS): songs sit 6 dB under the effects of play, the two jingles
# at one level; no file peaks above PEAK, so the sum has room before the mixer's limiter acts.
LEVEL = {"song": -23.0, "jingle": -17.0, "sfx": -16.0}
PEAK = 0.89


def to_int16(pcm, level_db):
    gain = 10.0 ** ((level_db - active_rms(pcm)) / 20.0)
    top = np.max(np.abs(pcm)) * gain
    if top > PEAK:
        gain *= PEAK / top
    return np.clip(np.round(pcm * gain * 32767.0), -32768, 32767).astype("<i2")


def build_sound(root, entry, lame=LAME):
    """Synthesises and encodes one sound file; returns its manifest part (duration in seconds)."""
    art = entry.art
    if art.startswith("song:"):
        pcm = render_song(SONGS[art], float(entry.w))
    elif art.startswith("sfx:"):
        pcm = render_effect(art.split(":")[1], float(entry.w))
    else:
        pcm = render_jingle(art.split(":")[1], float(entry.w))
    samples = to_int16(pcm, LEVEL[art.split(":")[0]])
    path = os.path.join(root, entry.name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    wav = path + ".wav"
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())
    try:
        subprocess.run(lame + [wav, path], check=True)
    finally:
        os.remove(wav)
    return {"duration": round(len(samples) / float(RATE), 3), "loop": bool(SONGS.get(art, {}).get("loop", False)),
            "moments": SONGS.get(art, {}).get("moments", [])}
