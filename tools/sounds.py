"""Synthesised sound effects and music loops (plain Python math, 16-bit mono WAV).

Everything is seeded, so reruns write the same bytes. Music is rendered into a ring buffer: a
note that rings past the end of the loop continues at its start, so the loop joins seamlessly.
"""

import array
import math
import os
import random
import wave

RATE = 44100
TAU = 2 * math.pi


def write_wav(path, samples, peak=0.89):
    m = max(1e-9, max(abs(s) for s in samples))
    g = peak / m
    data = array.array("h", (int(max(-1.0, min(1.0, s * g)) * 32767) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def buf(seconds):
    return [0.0] * int(RATE * seconds)


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def add_tone(out, start, dur, freq, amp, kind="sine", attack=0.005, decay=None, wrap=False,
             freq_end=None, vibrato=0.0):
    """Mix a tone into `out` from `start` seconds; exponential decay when `decay` is given."""
    n0, n = int(start * RATE), int(dur * RATE)
    N = len(out)
    ph = 0.0
    rel = min(0.03, dur * 0.3)
    for i in range(n):
        t = i / RATE
        f = freq if freq_end is None else freq + (freq_end - freq) * (i / n)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * t)
        ph += TAU * f / RATE
        if kind == "sine":
            v = math.sin(ph)
        elif kind == "tri":
            x = (ph / TAU) % 1.0
            v = 4 * abs(x - 0.5) - 1
        elif kind == "square":
            v = 0.6 if math.sin(ph) >= 0 else -0.6
        elif kind == "pluck":  # bright attack that mellows
            v = math.sin(ph) + 0.5 * math.exp(-t * 18) * math.sin(2 * ph) + 0.25 * math.exp(-t * 30) * math.sin(3 * ph)
        elif kind == "bell":
            v = math.sin(ph) + 0.35 * math.sin(2.76 * ph) * math.exp(-t * 6) + 0.2 * math.sin(5.4 * ph) * math.exp(-t * 10)
        else:
            v = math.sin(ph)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        if t > dur - rel:
            env *= max(0.0, (dur - t) / rel)
        k = n0 + i
        if wrap:
            k %= N
        elif k >= N:
            break
        out[k] += amp * env * v


def add_noise(out, start, dur, amp, decay=0.05, lp=0.5, seed=1, hp=False, attack=0.002, sweep=None):
    """Filtered noise burst: one-pole low-pass with coefficient lp (0..1), optional sweep."""
    rnd = random.Random(seed)
    n0, n = int(start * RATE), int(dur * RATE)
    y = prev = 0.0
    for i in range(n):
        t = i / RATE
        a = lp if sweep is None else lp + (sweep - lp) * (i / n)
        x = rnd.uniform(-1, 1)
        y += a * (x - y)
        v = (y - prev) if hp else y
        prev = y
        env = min(1.0, t / attack) * math.exp(-t / decay)
        if t > dur - 0.01:
            env *= max(0.0, (dur - t) / 0.01)
        k = n0 + i
        if k >= len(out):
            break
        out[k] += amp * env * v


def add_string(out, start, dur, freq, amp, damp=0.996, seed=3, wrap=False):
    """A plucked string (delay line with averaging)."""
    rnd = random.Random(seed)
    period = max(2, int(RATE / freq))
    line = [rnd.uniform(-1, 1) for _ in range(period)]
    n0, n = int(start * RATE), int(dur * RATE)
    N = len(out)
    for i in range(n):
        j = i % period
        v = line[j]
        line[j] = damp * 0.5 * (line[j] + line[(j + 1) % period])
        t = i / RATE
        env = 1.0 if t < dur - 0.02 else max(0.0, (dur - t) / 0.02)
        k = n0 + i
        if wrap:
            k %= N
        elif k >= N:
            break
        out[k] += amp * env * v


def fade_edges(out, fin=0.002, fout=0.01):
    a, b = int(fin * RATE), int(fout * RATE)
    for i in range(min(a, len(out))):
        out[i] *= i / a
    for i in range(min(b, len(out))):
        out[-1 - i] *= i / b
    return out


# ---------------------------------------------------------------------------------------------
# Effects


def se_click():
    o = buf(0.09)
    add_tone(o, 0, 0.08, 1250, 0.6, "sine", attack=0.001, decay=0.018, freq_end=700)
    add_noise(o, 0, 0.02, 0.25, decay=0.004, lp=0.6, seed=2)
    return o


def se_pullbow():
    o = buf(0.62)
    # creak of the limbs: a slow, rough saw of rising pitch
    rnd = random.Random(5)
    ph = 0.0
    for i in range(len(o)):
        t = i / RATE
        f = 70 + 60 * t
        ph += f / RATE
        v = ((ph % 1.0) * 2 - 1) * (0.6 + 0.4 * rnd.random())
        env = min(1.0, t / 0.05) * (1 - t / 0.62) ** 0.6
        o[i] += 0.18 * v * env
    add_noise(o, 0.0, 0.6, 0.3, decay=0.5, lp=0.08, seed=9, sweep=0.25)
    add_tone(o, 0.0, 0.55, 320, 0.08, "tri", attack=0.05, freq_end=420)
    return fade_edges(o)


def se_shootout():
    o = buf(0.42)
    add_string(o, 0, 0.4, 196, 0.55, damp=0.992, seed=4)
    add_tone(o, 0, 0.05, 180, 0.5, "sine", attack=0.001, decay=0.02)
    add_noise(o, 0.01, 0.35, 0.45, decay=0.12, lp=0.5, seed=8, sweep=0.05, hp=True)
    return fade_edges(o)


def se_voidshoot():
    o = buf(0.26)
    add_tone(o, 0, 0.2, 150, 0.7, "sine", attack=0.001, decay=0.04, freq_end=80)
    add_noise(o, 0, 0.12, 0.5, decay=0.025, lp=0.3, seed=12)
    add_tone(o, 0.0, 0.2, 640, 0.15, "tri", attack=0.001, decay=0.03)
    return fade_edges(o)


def se_hitbody1():
    o = buf(0.24)
    add_tone(o, 0, 0.22, 110, 0.8, "sine", attack=0.001, decay=0.05, freq_end=60)
    add_noise(o, 0, 0.1, 0.55, decay=0.02, lp=0.18, seed=21)
    return fade_edges(o)


def se_hitbody2():
    o = buf(0.4)
    add_tone(o, 0, 0.25, 130, 0.8, "sine", attack=0.001, decay=0.06, freq_end=55)
    add_noise(o, 0, 0.12, 0.6, decay=0.025, lp=0.25, seed=22)
    add_tone(o, 0.02, 0.35, 1568, 0.25, "bell", attack=0.002, decay=0.09)
    add_tone(o, 0.06, 0.3, 2093, 0.18, "bell", attack=0.002, decay=0.08)
    return fade_edges(o)


def se_hitshield():
    o = buf(0.5)
    for f, a, d in ((523, 0.35, 0.12), (1396, 0.25, 0.08), (2212, 0.18, 0.06), (3320, 0.1, 0.04)):
        add_tone(o, 0, 0.48, f, a, "sine", attack=0.0005, decay=d)
    add_noise(o, 0, 0.05, 0.4, decay=0.01, lp=0.9, seed=31, hp=True)
    return fade_edges(o)


def se_explode():
    o = buf(1.3)
    add_tone(o, 0, 0.9, 70, 0.9, "sine", attack=0.002, decay=0.25, freq_end=30)
    add_noise(o, 0, 1.25, 0.9, decay=0.35, lp=0.25, seed=41, sweep=0.03)
    add_noise(o, 0, 0.2, 0.5, decay=0.05, lp=0.8, seed=42)
    return fade_edges(o)


def se_getcoins():
    o = buf(0.42)
    add_tone(o, 0.0, 0.15, midi(83), 0.35, "bell", attack=0.001, decay=0.06)
    add_tone(o, 0.07, 0.34, midi(88), 0.4, "bell", attack=0.001, decay=0.12)
    return fade_edges(o)


def se_flip():
    o = buf(0.22)
    add_noise(o, 0, 0.2, 0.6, decay=0.06, lp=0.1, seed=51, sweep=0.5, attack=0.02)
    add_tone(o, 0.0, 0.1, 300, 0.15, "tri", attack=0.01, decay=0.03, freq_end=500)
    return fade_edges(o)


def se_move():
    o = buf(0.36)
    add_noise(o, 0, 0.34, 0.55, decay=0.12, lp=0.04, seed=61, sweep=0.3, attack=0.08)
    add_tone(o, 0, 0.3, 220, 0.08, "sine", attack=0.06, freq_end=440)
    return fade_edges(o)


def arpeggio(o, notes, step, length, amp, kind="pluck", decay=0.25, start=0.0):
    for i, n in enumerate(notes):
        add_tone(o, start + i * step, length, midi(n), amp, kind, attack=0.004, decay=decay)


def se_victory():
    o = buf(1.9)
    arpeggio(o, [72, 76, 79, 84], 0.12, 0.5, 0.3, "pluck", 0.2)
    for n in (72, 76, 79, 84):
        add_tone(o, 0.5, 1.35, midi(n), 0.14, "tri", attack=0.02, decay=0.6)
    add_tone(o, 0.5, 1.35, midi(88), 0.16, "bell", attack=0.005, decay=0.5)
    add_noise(o, 0.5, 0.6, 0.12, decay=0.2, lp=0.9, seed=71, hp=True)
    return fade_edges(o)


def se_failed():
    o = buf(1.6)
    for i, n in enumerate((67, 66, 65)):
        add_tone(o, i * 0.28, 0.4, midi(n), 0.3, "tri", attack=0.01, decay=0.3, vibrato=0.01)
    add_tone(o, 0.84, 0.75, midi(64), 0.32, "tri", attack=0.01, decay=0.45, vibrato=0.02, freq_end=midi(62))
    add_tone(o, 0.84, 0.75, midi(52), 0.2, "sine", attack=0.01, decay=0.5)
    return fade_edges(o)


def se_levelup():
    o = buf(1.2)
    arpeggio(o, [67, 71, 74, 79, 83, 86], 0.07, 0.4, 0.24, "bell", 0.15)
    add_tone(o, 0.42, 0.75, midi(91), 0.2, "bell", attack=0.003, decay=0.3)
    add_noise(o, 0.4, 0.6, 0.08, decay=0.2, lp=0.95, seed=81, hp=True)
    return fade_edges(o)


def se_roledown():
    # a raider hits the ground: a soft body thud and the clink of a helmet
    o = buf(0.42)
    add_tone(o, 0, 0.3, 95, 0.75, "sine", attack=0.002, decay=0.08, freq_end=48)
    add_noise(o, 0, 0.22, 0.4, decay=0.05, lp=0.12, seed=33)
    add_tone(o, 0.06, 0.14, 880, 0.14, "tri", attack=0.001, decay=0.03, freq_end=640)
    add_tone(o, 0.06, 0.12, 1320, 0.06, "tri", attack=0.001, decay=0.02)
    return fade_edges(o)


def se_bagitem():
    # a dropped item lands in the bag: a soft leather pat and a small wooden knock
    o = buf(0.26)
    add_noise(o, 0, 0.14, 0.45, decay=0.04, lp=0.08, seed=71, attack=0.004)
    add_tone(o, 0, 0.16, 180, 0.35, "sine", attack=0.002, decay=0.05, freq_end=120)
    add_tone(o, 0.05, 0.12, 620, 0.16, "tri", attack=0.001, decay=0.03, freq_end=560)
    return fade_edges(o)


def se_purchase():
    o = buf(0.75)
    for i, n in enumerate((84, 88, 84, 91)):
        add_tone(o, i * 0.05, 0.2, midi(n), 0.2, "bell", attack=0.001, decay=0.05)
    add_tone(o, 0.22, 0.5, midi(96), 0.3, "bell", attack=0.001, decay=0.18)
    add_noise(o, 0.0, 0.22, 0.15, decay=0.06, lp=0.95, seed=91, hp=True)
    return fade_edges(o)


EFFECTS = {
    "se_click": se_click, "se_pullbow": se_pullbow, "se_shootout": se_shootout,
    "se_voidshoot": se_voidshoot, "se_hitbody1": se_hitbody1, "se_hitbody2": se_hitbody2,
    "se_hitshield": se_hitshield, "se_explode": se_explode, "se_getcoins": se_getcoins,
    "se_flip": se_flip, "se_move": se_move, "se_victory": se_victory, "se_failed": se_failed,
    "se_levelup": se_levelup, "se_purchase": se_purchase, "se_roledown": se_roledown,
    "se_bagitem": se_bagitem,
}

# ---------------------------------------------------------------------------------------------
# Music loops: (bpm, chords (root, quality) per bar, melody per bar as (beat, midi, beats))


MAJ, MIN = (0, 4, 7), (0, 3, 7)


def render_loop(bpm, chords, melody, lead="pluck", drums=False, bass_oct=36, seed=1, swing=0.0):
    beat = 60.0 / bpm
    bars = len(chords)
    out = [0.0] * int(round(bars * 4 * beat * RATE))
    for b, (root, q) in enumerate(chords):
        t0 = b * 4 * beat
        # bass: root on 1 and 3, fifth on the "and" of 4
        for beat_i, iv in ((0, 0), (2, 0), (3.5, 7)):
            add_tone(out, t0 + beat_i * beat, beat * 1.4, midi(bass_oct + root + iv), 0.22, "tri",
                     attack=0.01, decay=beat * 0.9, wrap=True)
        # soft arpeggio of the chord in eighths
        pat = [0, 1, 2, 1, 0, 1, 2, 1]
        for k, idx in enumerate(pat):
            n = 60 + root + q[idx] + (12 if k in (2, 6) else 0)
            add_tone(out, t0 + k * beat / 2 + (swing * beat if k % 2 else 0), beat * 0.9, midi(n), 0.06,
                     "sine", attack=0.01, decay=beat * 0.5, wrap=True)
        for (bt, n, ln) in melody[b]:
            add_tone(out, t0 + bt * beat, ln * beat + 0.15, midi(n), 0.2, lead, attack=0.006,
                     decay=max(0.18, ln * beat * 0.7), wrap=True, vibrato=0.004 if lead == "tri" else 0.0)
        if drums:
            for k in range(4):
                t = t0 + k * beat
                if k in (0, 2):
                    _kick(out, t)
                else:
                    _snare(out, t, seed * 100 + b * 4 + k)
                _hat(out, t + beat / 2, seed * 1000 + b * 8 + k)
    return out


def _kick(out, t):
    n0 = int(t * RATE)
    ph = 0.0
    for i in range(int(0.18 * RATE)):
        tt = i / RATE
        ph += TAU * (50 + 90 * math.exp(-tt * 30)) / RATE
        out[(n0 + i) % len(out)] += 0.35 * math.exp(-tt * 18) * math.sin(ph)


def _snare(out, t, seed):
    rnd = random.Random(seed)
    n0 = int(t * RATE)
    y = 0.0
    for i in range(int(0.14 * RATE)):
        tt = i / RATE
        y += 0.5 * (rnd.uniform(-1, 1) - y)
        out[(n0 + i) % len(out)] += 0.12 * math.exp(-tt * 28) * y + 0.06 * math.exp(-tt * 40) * math.sin(TAU * 190 * tt)


def _hat(out, t, seed):
    rnd = random.Random(seed)
    n0 = int(t * RATE)
    prev = 0.0
    for i in range(int(0.05 * RATE)):
        tt = i / RATE
        x = rnd.uniform(-1, 1)
        out[(n0 + i) % len(out)] += 0.05 * math.exp(-tt * 90) * (x - prev)
        prev = x


def bgm_home():
    # G major, gentle: G D Em C | G D C D
    ch = [(7, MAJ), (2, MAJ), (4, MIN), (0, MAJ), (7, MAJ), (2, MAJ), (0, MAJ), (2, MAJ)]
    mel = [
        [(0, 79, 1), (1, 78, 0.5), (1.5, 76, 0.5), (2, 74, 1.5)],
        [(0, 74, 1), (1, 76, 0.5), (1.5, 78, 0.5), (2, 81, 2)],
        [(0, 79, 1), (1, 76, 1), (2, 71, 1), (3, 74, 1)],
        [(0, 72, 1.5), (1.5, 74, 0.5), (2, 76, 2)],
        [(0, 79, 1), (1, 81, 0.5), (1.5, 83, 0.5), (2, 86, 1.5)],
        [(0, 81, 1), (1, 78, 1), (2, 74, 2)],
        [(0, 76, 1), (1, 79, 1), (2, 72, 1), (3, 76, 1)],
        [(0, 74, 2), (2, 78, 1), (3, 81, 1)],
    ]
    return render_loop(96, ch, mel, lead="pluck", seed=11, swing=0.08)


def bgm_game1():
    # A minor, marching: Am F C G | Am F G E
    ch = [(9, MIN), (5, MAJ), (0, MAJ), (7, MAJ), (9, MIN), (5, MAJ), (7, MAJ), (4, MAJ)]
    mel = [
        [(0, 76, 0.5), (0.5, 76, 0.5), (1, 72, 0.5), (1.5, 76, 0.5), (2, 79, 1), (3, 76, 1)],
        [(0, 77, 0.5), (0.5, 76, 0.5), (1, 74, 1), (2, 72, 1), (3, 69, 1)],
        [(0, 72, 0.5), (0.5, 74, 0.5), (1, 76, 1), (2, 79, 1.5), (3.5, 76, 0.5)],
        [(0, 74, 1), (1, 71, 1), (2, 67, 1), (3, 71, 1)],
        [(0, 76, 0.5), (0.5, 76, 0.5), (1, 81, 1), (2, 79, 0.5), (2.5, 77, 0.5), (3, 76, 1)],
        [(0, 77, 1), (1, 81, 1), (2, 84, 1), (3, 81, 1)],
        [(0, 83, 1), (1, 79, 1), (2, 74, 1), (3, 71, 1)],
        [(0, 76, 1.5), (1.5, 75, 0.5), (2, 76, 1), (3, 80, 1)],
    ]
    return render_loop(120, ch, mel, lead="tri", drums=True, seed=21)


def bgm_game2():
    # D dorian, brisk: Dm G Dm C | Dm G Am C
    ch = [(2, MIN), (7, MAJ), (2, MIN), (0, MAJ), (2, MIN), (7, MAJ), (9, MIN), (0, MAJ)]
    mel = [
        [(0, 74, 0.5), (0.5, 77, 0.5), (1, 81, 0.5), (1.5, 79, 0.5), (2, 77, 1), (3, 74, 1)],
        [(0, 79, 0.5), (0.5, 83, 0.5), (1, 86, 1), (2, 83, 1), (3, 79, 1)],
        [(0, 81, 0.5), (0.5, 77, 0.5), (1, 74, 0.5), (1.5, 77, 0.5), (2, 81, 1), (3, 84, 1)],
        [(0, 83, 1), (1, 79, 0.5), (1.5, 76, 0.5), (2, 72, 2)],
        [(0, 74, 0.5), (0.5, 77, 0.5), (1, 81, 0.5), (1.5, 86, 0.5), (2, 84, 1), (3, 81, 1)],
        [(0, 83, 0.5), (0.5, 81, 0.5), (1, 79, 1), (2, 83, 1), (3, 86, 1)],
        [(0, 84, 1), (1, 81, 1), (2, 76, 1), (3, 81, 1)],
        [(0, 79, 1), (1, 76, 1), (2, 72, 1), (3, 76, 1)],
    ]
    return render_loop(132, ch, mel, lead="pluck", drums=True, seed=31, swing=0.05)


MUSIC = {"bgm_home": bgm_home, "bgm_game1": bgm_game1, "bgm_game2": bgm_game2}


# Peak level of each file: interface sounds sit below the battle's hits, music below both.
PEAKS = {"se_click": 0.6, "se_flip": 0.55, "se_move": 0.55, "se_getcoins": 0.7,
         "se_bagitem": 0.6}


def make_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, fn in list(EFFECTS.items()) + list(MUSIC.items()):
        peak = PEAKS.get(name, 0.89 if name.startswith("se") else 0.7)
        write_wav(os.path.join(out_dir, name + ".wav"), fn(), peak=peak)
