#!/usr/bin/env python3
"""Synthesises every sound and music piece of resources/Audio/ClipLengths.json with sox.

Each clip is a recipe of notes (wave, pitch or sweep, start, length, loudness, envelope,
filters); music pieces are written from a key, a tempo, a chord progression and a melody
pattern. Every file is cut or padded to the length its table entry gives, so the table and the
files agree. Output: resources/Audio/<path>.ogg (Ogg Vorbis, mono, 44.1 kHz)."""
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
RATE = 44100


def hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12.0)


NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def n(name):
    """'C5', 'F#4', 'Bb3' -> Hz."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return hz(NOTE[letter] + shift + (octave - 4) * 12)


class Note:
    def __init__(self, wave, freq, start, length, vol=1.0, attack=0.005, release=None, effects=()):
        self.wave, self.freq, self.start, self.length, self.vol = wave, freq, start, length, vol
        self.attack = attack
        self.release = release if release is not None else length * 0.8
        self.effects = list(effects)

    def command(self, out):
        freq = self.freq if isinstance(self.freq, str) or self.freq is None else "%.3f" % self.freq
        synth = ["synth", "%.4f" % self.length, self.wave] + ([freq] if self.wave not in ("whitenoise", "pinknoise",
                                                                                            "brownnoise") else [])
        fade = ["fade", "q", "%.4f" % self.attack, "%.4f" % self.length, "%.4f" % min(self.release, self.length)]
        return (["sox", "-V1", "-R", "-n", "-r", str(RATE), "-c", "1", "-e", "floating-point", "-b", "32", str(out)] + synth + self.effects + fade +
                ["vol", "%.3f" % self.vol, "pad", "%.4f" % self.start, "0"])


def render(notes, out, length, gain_db=-3.0, tail=()):
    with tempfile.TemporaryDirectory(prefix="gm-sound-") as tmp:
        parts = []
        for i, note in enumerate(notes):
            part = Path(tmp) / ("n%03d.wav" % i)
            subprocess.run(note.command(part), check=True)
            parts.append(part)
        mixed = Path(tmp) / "mix.wav"
        if len(parts) == 1:
            shutil.copy(parts[0], mixed)
        else:
            cmd = ["sox", "-V1", "-R", "-m"]
            for p in parts:
                cmd += ["-v", "1", str(p)]
            subprocess.run(cmd + [str(mixed)], check=True)
        out.parent.mkdir(parents=True, exist_ok=True)
        tmp_out = Path(tmp) / "out.ogg"
        subprocess.run(["sox", "-V1", "-R", str(mixed), "-C", "3", str(tmp_out)] + list(tail) +
                       ["gain", "-n", "%.1f" % gain_db, "pad", "0", "%.4f" % length, "trim", "0", "%.4f" % length],
                       check=True)
        shutil.move(str(tmp_out), out)


# --- Sound effects, from a few families ----------------------------------------------------

def blip(freqs, step=0.06, wave="sine", each=0.12, vol=1.0):
    return [Note(wave, f, i * step, each, vol) for i, f in enumerate(freqs)]


def chime(freqs, step=0.09, each=0.5):
    out = []
    for i, f in enumerate(freqs):
        out.append(Note("sine", f, i * step, each, 0.8, release=each * 0.95))
        out.append(Note("sine", f * 2, i * step, each * 0.6, 0.25, release=each * 0.55))
    return out


def whoosh(lo, hi, length, vol=0.8):
    return [Note("pinknoise", None, 0, length, vol, attack=length * 0.3, release=length * 0.6,
                 effects=["sinc", "-n", "29", "%d-%d" % (lo, hi)])]


def thud(freq, length=0.25, vol=1.0):
    return [Note("sine", "%g:%g" % (freq * 1.6, freq), 0, length, vol, attack=0.002, release=length * 0.9),
            Note("brownnoise", None, 0, min(length, 0.08), vol * 0.6, attack=0.001, release=0.07)]


def crack(length=0.3, vol=0.8):
    return [Note("whitenoise", None, 0, 0.05, vol, attack=0.001, release=0.045, effects=["highpass", "3000"]),
            Note("whitenoise", None, 0.06, 0.05, vol * 0.7, attack=0.001, release=0.045, effects=["highpass", "4000"]),
            Note("sine", "%g:%g" % (2400, 1200), 0, length, 0.3, release=length * 0.8)]


def pop(freq=600, vol=1.0):
    return [Note("sine", "%g:%g" % (freq * 0.6, freq * 1.5), 0, 0.09, vol, attack=0.002, release=0.08)]


def sweep(f0, f1, length, wave="sine", vol=0.8):
    return [Note(wave, "%g:%g" % (f0, f1), 0, length, vol, attack=0.01, release=length * 0.5)]


def fanfare(root, length):
    c = [root, root * 5 / 4, root * 3 / 2, root * 2]
    notes = [Note("pluck", f, i * 0.12, 0.6, 0.9) for i, f in enumerate(c)]
    notes += [Note("pluck", f, 0.55, length - 0.6, 0.7, release=length - 0.7) for f in (root, root * 5 / 4, root * 3 / 2,
                                                                                           root * 2)]
    notes += [Note("triangle", f, 0.55, length - 0.6, 0.25, attack=0.05, release=length - 0.7) for f in (root * 2,
                                                                                                      root * 3)]
    return notes


def sad(root, length):
    c = [root * 3 / 2, root * 6 / 5 * 1.0, root * 9 / 8, root]
    return [Note("triangle", f, i * 0.45, 0.6 if i < 3 else length - 1.4, 0.8, release=0.5 if i < 3 else length - 1.5)
            for i, f in enumerate(c)]


def buzz(length, vol=0.6):
    return [Note("sawtooth", 220, 0, length, vol * 0.5, attack=0.05, release=length * 0.3,
                 effects=["tremolo", "38", "90", "lowpass", "1200"])]


def coins(count, step=0.07):
    out = []
    for i in range(count):
        out.append(Note("square", n("B5"), i * step, 0.05, 0.35))
        out.append(Note("square", n("E6"), i * step + 0.05, 0.12, 0.35))
    return out


def meow(length):
    return [Note("sawtooth", "%g:%g" % (520, 820), 0, length * 0.35, 0.6, attack=0.04, effects=["lowpass", "2200"]),
            Note("sawtooth", "%g:%g" % (820, 420), length * 0.33, length * 0.6, 0.6, release=length * 0.55,
                 effects=["lowpass", "2000"])]


def horn(length):
    return [Note("sawtooth", f, 0, length, 0.5, attack=0.12, release=length * 0.4, effects=["lowpass", "1500"])
            for f in (n("C4"), n("G4"), n("C5"))]


def knock(count, length):
    return [x for i in range(count) for x in (Note("sine", "%g:%g" % (180, 90), i * 0.22, 0.12, 1.0, attack=0.001,
                                                   release=0.11),
                                              Note("brownnoise", None, i * 0.22, 0.05, 0.7, attack=0.001, release=0.045))]


def door(opening, length):
    creak = Note("sawtooth", "%g:%g" % ((300, 520) if opening else (520, 300)), 0, length * 0.8, 0.25,
                 effects=["tremolo", "25", "70", "lowpass", "1800"])
    return [creak] + thud(90, 0.2, 0.9 if not opening else 0.4)


def sfx(name, length):
    """The recipe of one sound, by its name's words."""
    k = name.lower().strip()
    if k in ("button", "general_button"):
        return blip([n("A5")], each=0.12)
    if k in ("window_open",):
        return sweep(400, 900, length) + pop(900, 0.4)
    if k in ("window_close",):
        return sweep(900, 380, length)
    if k in ("main_bubble",):
        return pop(700)
    if k in ("elements_moving",):
        return whoosh(600, 3000, length, 0.5)
    if k in ("moving_fail",):
        return [Note("square", n("E3"), 0, 0.12, 0.5, effects=["lowpass", "900"]),
                Note("square", n("C3"), 0.14, 0.2, 0.5, effects=["lowpass", "900"])]
    if k == "elements_match":
        return chime([n("E5"), n("B5")], 0.05, 0.4)
    if k in ("ice_match",):
        return crack(length)
    if k in ("honey_match",):
        return [Note("sine", "%g:%g" % (300, 160), 0, 0.3, 0.9, effects=["tremolo", "18", "60"])] + pop(400, 0.5)
    if k in ("wood_match", "wood_match_rope"):
        return thud(140, 0.25) + thud(200, 0.2, 0.6) + ([Note("pinknoise", None, 0.2, 0.3, 0.3,
                                                               effects=["sinc", "-n", "29", "800-2500"])]
                                                        if "rope" in k else [])
    if k in ("rattan_match", "nut_match"):
        return crack(length, 0.6) + thud(220, 0.15, 0.5)
    if k.startswith("cloud_"):
        return whoosh(300, 1500 if k != "cloud_up" else 4000, length, 0.7)
    if k in ("coin_collect", "booster_to_coins"):
        return coins(1)
    if k in ("coin_fly", "scroll_fly", "moves_to_booster_fly", "to_boosters", "booster_bee_fly"):
        return whoosh(800, 5000, length, 0.5) + sweep(600, 1400, length, "sine", 0.3)
    if k in ("coins_buy_success", "kittybankpurchase"):
        return coins(5) + chime([n("C6"), n("E6"), n("G6")], 0.1, 0.7)
    if k in ("scroll_collect", "collected_tick", "collect_ring", "collect_vase", "collect_butterfly", "boosters_collect"):
        return chime([n("G5"), n("D6")], 0.06, length * 0.8)
    if k in ("gift_jump",):
        return sweep(300, 900, 0.15, "triangle") + pop(900, 0.5)
    if k in ("gift_open", "gift_get", "jewelryboxopen", "dailybonus", "new_task", "comment_all"):
        return chime([n("C5"), n("E5"), n("G5"), n("C6")], min(0.1, length / 6), length * 0.6)
    if k in ("jewelryboxclose", "book_close"):
        return thud(160, 0.2, 0.8) + pop(300, 0.3)
    if k in ("jewelryboxbroken",):
        return crack(length) + thud(120, 0.3)
    if k in ("book_open",):
        return whoosh(1000, 6000, length, 0.4)
    if k in ("book_energy", "boosters_build"):
        return sweep(300, 1200, length, "triangle", 0.5) + chime([n("E6")], 0.0, length * 0.5)
    if k in ("carpetmove", "laying_lawn"):
        return whoosh(200, 1200, length, 0.6)
    if k == "dooropen":
        return door(True, length)
    if k == "doorclose":
        return door(False, length)
    if k.startswith("curtain"):
        return whoosh(300, 2500, length, 0.6)
    if k in ("board_moving", "board_moving_up"):
        return whoosh(150, 900, length, 0.6) + thud(70, 0.3, 0.5)
    if k in ("reshuffle_in", "reshuffle_out"):
        return [Note("sine", "%g:%g" % ((400, 1200) if k.endswith("in") else (1200, 400)), i * 0.08, 0.15, 0.4)
                for i in range(int(length / 0.1))]
    if k in ("booster_rocket", "boosters_rocket_double", "boosters_rocket_bomb"):
        return whoosh(500, 6000, length, 0.8) + sweep(300, 1500, length * 0.7, "sawtooth", 0.2) + (
            thud(60, 0.5) if "bomb" in k else [])
    if k in ("booster_bomb", "boosters_bomb_double", "kuijia1"):
        return thud(55, length * 0.8) + [Note("brownnoise", None, 0, length, 0.9, attack=0.002, release=length * 0.9,
                                              effects=["lowpass", "900"])]
    if k in ("booster_bee_hit",):
        return pop(500) + thud(150, 0.2, 0.5)
    if k in ("booster3_double_bee", "boosters_bee_double"):
        return buzz(length)
    if k in ("booster_crown", "boosters_crown_double"):
        return chime([n("C6"), n("G6"), n("C7"), n("E7")], 0.08, length * 0.7) + sweep(200, 2000, length * 0.5,
                                                                                         "triangle", 0.3)
    if k in ("booster4_spoon",):
        return [Note("sine", f, 0, length, 0.5, release=length * 0.9) for f in (1800, 2700, 4100)]
    if k in ("booster5_hammer",):
        return thud(110, 0.4) + crack(0.3, 0.5)
    if k in ("booster6_gloves",):
        return whoosh(300, 2000, length * 0.6, 0.6) + pop(500, 0.6)
    if k in ("congratulations",):
        return fanfare(n("C5"), length)
    if k in ("level_fail",):
        return sad(n("E4"), length)
    if k in ("music_game_reward",):
        return fanfare(n("G4"), length)
    if k == "sound_cat":
        return meow(length)
    if k == "sound_horn":
        return horn(length)
    if k == "sound_knock":
        return knock(3, length)
    # A name no family knows yet: a soft two-note chime.
    return chime([n("E5"), n("A5")], 0.08, length * 0.6)


# --- Music ------------------------------------------------------------------------------------

CHORDS = {"I": (0, 4, 7), "ii": (2, 5, 9), "iii": (4, 7, 11), "IV": (5, 9, 12), "V": (7, 11, 14), "vi": (9, 12, 16)}

PIECES = {
    # name: key (semitones from A4), beats a minute, beats a bar, progression, voice, melody density
    "music_main": (-9, 96, 4, ["I", "vi", "IV", "V"], "pluck", 0.6, 11),
    "music_castle": (-7, 84, 3, ["I", "IV", "vi", "V", "I", "ii", "IV", "V"], "pluck", 0.5, 23),
    "music_game": (-5, 120, 4, ["vi", "IV", "I", "V"], "pluck", 0.75, 37),
    "music_story": (-4, 72, 4, ["I", "iii", "IV", "V"], "sine", 0.35, 41),
}

SCALE = [0, 2, 4, 5, 7, 9, 11, 12, 14, 16]


def bar_notes(key, chord, beat, beats, voice, density, rng, melody_state):
    notes = []
    root = CHORDS[chord]
    length = beat * beats
    # The chord: a soft pad and a bass on the first beat.
    for s in root:
        notes.append(Note("triangle" if voice != "sine" else "sine", hz(key + s - 12), 0, length, 0.16,
                          attack=0.08, release=length * 0.6))
    notes.append(Note("pluck", hz(key + root[0] - 24), 0, length, 0.5))
    if beats == 4:
        notes.append(Note("pluck", hz(key + root[2] - 24), beat * 2, length - beat * 2, 0.35))
    # The melody: steps along the scale, leaning on the chord's notes.
    t = 0.0
    while t < length - 1e-6:
        step = beat / 2 if rng.random() < density else beat
        if rng.random() < 0.85:
            move = rng.choice([-2, -1, -1, 1, 1, 2, 0])
            melody_state[0] = max(0, min(len(SCALE) - 1, melody_state[0] + move))
            pitch = SCALE[melody_state[0]]
            if t == 0:
                pitch = min(root, key=lambda s: abs(s - pitch))
            notes.append(Note(voice, hz(key + pitch + 12), t, step * 1.8, 0.45 if voice != "sine" else 0.35,
                              attack=0.01 if voice != "sine" else 0.03, release=step * 1.6))
        t += step
    return notes, length


def music(name, length, out):
    key, bpm, beats, progression, voice, density, seed = PIECES.get(name, PIECES["music_main"])
    rng = random.Random(seed)
    beat = 60.0 / bpm
    with tempfile.TemporaryDirectory(prefix="gm-music-") as tmp:
        bars = []
        total = 0.0
        melody_state = [4]
        # One phrase of bars, written once and repeated with a variation, to the wanted length.
        phrase = []
        for i in range(len(progression) * 2):
            notes, bar_len = bar_notes(key, progression[i % len(progression)], beat, beats, voice, density, rng,
                                       melody_state)
            bar = Path(tmp) / ("bar%02d.wav" % i)
            render_plain(notes, bar, bar_len, tmp)
            phrase.append((bar, bar_len))
        i = 0
        while total < length:
            bar, bar_len = phrase[i % len(phrase)]
            bars.append(str(bar))
            total += bar_len
            i += 1
        tmp_out = Path(tmp) / "out.ogg"
        subprocess.run(["sox", "-V1", "-R"] + bars + ["-C", "2", str(tmp_out), "gain", "-8", "reverb", "30", "50", "60", "gain", "-n",
                                                 "-4", "trim", "0", "%.4f" % length, "fade", "q", "0.05", "%.4f" % length,
                                                 "0.3"], check=True)
        out.parent.mkdir(parents=True, exist_ok=True)
        shutil.move(str(tmp_out), out)


def render_plain(notes, out, length, tmp):
    parts = []
    for i, note in enumerate(notes):
        part = Path(tmp) / ("%s-n%03d.wav" % (out.stem, i))
        subprocess.run(note.command(part), check=True)
        parts.append(part)
    cmd = ["sox", "-V1", "-R", "-m"]
    for p in parts:
        cmd += ["-v", "1", str(p)]
    subprocess.run(cmd + [str(out), "pad", "0", "%.4f" % length, "trim", "0", "%.4f" % length], check=True)
    for p in parts:
        p.unlink()


def win_loop(length, out):
    """The win screen's loop: a bright arpeggio that comes back to its start."""
    beat = length / 16
    notes = []
    for i, s in enumerate([0, 4, 7, 12, 7, 4, 0, 4, 5, 9, 12, 17, 12, 9, 7, 11]):
        notes.append(Note("pluck", hz(-9 + s + 12), i * beat, beat * 2, 0.6))
    for i, chord in enumerate(["I", "IV", "I", "V"]):
        for s in CHORDS[chord]:
            notes.append(Note("triangle", hz(-9 + s - 12), i * beat * 4, beat * 4, 0.15, attack=0.05,
                              release=beat * 3))
    render(notes, out, length, gain_db=-4)


# Peak level of each sound in dB below full scale: clicks and ticks stay under the music and the
# big moments, explosions and fanfares lead.
QUIET = {"button": -10, "general_button": -10, "elements_moving": -12, "main_bubble": -9, "collected_tick": -9,
         "coin_collect": -8, "coin_fly": -9, "scroll_fly": -9, "window_open": -8, "window_close": -8,
         "moving_fail": -8, "gift_jump": -8}


def make_one(job):
    key, length, out = job
    name = key.rsplit("/", 1)[-1].strip()
    if key.startswith("Music/music_game_win"):
        win_loop(length, out)
    elif key.startswith("Music/music_"):
        music(name, length, out)
    else:
        render(sfx(name, length), out, length, gain_db=QUIET.get(name, -3.0))


def main(argv):
    resources = HERE.parent / "resources"
    table = json.loads((resources / "Audio" / "ClipLengths.json").read_text())
    jobs = [(key, float(length), resources / "Audio" / (key + ".ogg")) for key, length in sorted(table.items())]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        list(pool.map(make_one, jobs))
    print("sounds: %d clips synthesised into %s" % (len(jobs), resources / "Audio"))


if __name__ == "__main__":
    main(sys.argv[1:])
