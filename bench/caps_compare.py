#!/usr/bin/env python3
"""Renders one 60 s file of noise through the built plug-in (HQ and BW on: a
hard clip at eight times the rate) and through the "Saturate" plug-in of
Debian's caps LADSPA collection (mode 3, a hard clip at eight times the rate,
0 dB gain) with applyplugin, and prints the processor time per channel of each
and their ratio, for a mono and a stereo file (caps' Saturate has one
channel: its figure per channel is the mono one). The commands run in turn, several times, in this one run; the
median of each counts.

Needs the packages caps and ladspa-sdk, and a build (scripts/build.sh).
Usage: bench/caps_compare.py [BUILD_DIR] [--runs N]
"""

import argparse
import os
import random
import statistics
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 48000
SECONDS = 60
CAPS = "/usr/lib/ladspa/caps.so"


def write_noise(path, channels):
    """16-bit PCM, which applyplugin reads."""
    generator = random.Random(1)
    frames = RATE * SECONDS
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(RATE)
        chunk = 4800
        for start in range(0, frames, chunk):
            count = min(chunk, frames - start) * channels
            values = [generator.randint(-20000, 20000) for _ in range(count)]
            out.writeframes(struct.pack("<%dh" % count, *values))


def cpu_seconds(command):
    """User plus system time of one run of command, which must succeed."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), process.stderr.read().decode()))
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    host = os.path.join(args.build, "tools", "ferrovane-host")
    with open(os.path.join(args.build, "CMakeCache.txt")) as cache:
        bundle = next(line.split("=", 1)[1].strip() for line in cache
                      if line.startswith("FERROVANE_BUNDLE:INTERNAL="))
    for needed in (host, CAPS, "/usr/bin/applyplugin"):
        if not os.path.exists(needed):
            sys.exit("missing %s (build first; apt-get install caps ladspa-sdk)" % needed)

    with tempfile.TemporaryDirectory() as work:
        inputs = {}
        for channels in (1, 2):
            inputs[channels] = os.path.join(work, "noise%d.wav" % channels)
            write_noise(inputs[channels], channels)
        out = os.path.join(work, "out.wav")
        # caps' Saturate has one channel, so its figure per channel is the mono one.
        commands = {
            ("ours", 1): [host, "render", bundle, inputs[1], out, "HQ=on", "BW=on"],
            ("ours", 2): [host, "render", bundle, inputs[2], out, "HQ=on", "BW=on"],
            ("caps", 1): ["applyplugin", inputs[1], out, CAPS, "Saturate", "3", "0", "0"],
        }
        times = {key: [] for key in commands}
        for run in range(args.runs + 1):  # the first run warms up and is not counted
            for key, command in commands.items():
                seconds = cpu_seconds(command)
                if run > 0:
                    times[key].append(seconds)

    print("%d s at %d Hz, processor seconds per channel, median of %d runs"
          % (SECONDS, RATE, args.runs))
    print("%-7s %12s %12s %10s" % ("layout", "ours", "caps", "ours/caps"))
    for channels in (1, 2):
        ours = statistics.median(times[("ours", channels)]) / channels
        caps = statistics.median(times[("caps", 1)])
        print("%-7s %12.3f %12.3f %10.3f" % ("mono" if channels == 1 else "stereo", ours, caps,
                                             ours / caps))


if __name__ == "__main__":
    main()
