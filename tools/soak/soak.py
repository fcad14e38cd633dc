#!/usr/bin/env python3
"""Soak runs of the game: the program on each screen (the city map, Joe's build room, a
cooking day, the uncle's quest) for a given number of minutes with random clicks and
keys, several runs at once, each in a fresh data folder. Reports per run: how it ended
(a crash is a fatal signal, a crash report or a non-zero exit after the stop request),
sanitizer reports in its output, and its resident memory at every minute.

Not part of the test suite. Example, two runs per screen of three minutes each on the
Release build, four at once:

    tools/soak/soak.py --program build/release/kestrivon2 --minutes 3 --runs 2 --jobs 4

--heap-check runs the program on glibc's checking allocator (libc_malloc_debug.so with
MALLOC_CHECK_=3 and MALLOC_PERTURB_): a write past a block or into a freed one aborts at
the next free or allocation that meets it. Since glibc 2.34 MALLOC_CHECK_ alone does
nothing; the library has to be preloaded, which this option does for the program only.

Exit status 0 when no run crashed or reported anything, 1 otherwise.
"""

import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

FRAME_MS = 16
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCREENS = {
    "map": {"KV_OPEN_MAP": "brooklin"},
    "build": {"KV_OPEN_MAP": "brooklin"},  # entered from the map by the first clicks
    "day": {"KV_START_DAY": "joe"},
    "quest": {"KV_OPEN_LOCATION": "uncle"},
}
# From the map into Joe's build room: the welcome clicked away, the tutorial refused,
# Joe's restaurant clicked and its welcome clicked away (20 ms frames).
BUILD_ENTRY = """58 WM_MOUSEMOVE 100 700
60 WM_LBUTTONDOWN 100 700
61 WM_LBUTTONUP 100 700
120 WM_KEYDOWN 0x1B 0x00010001
120 WM_CHAR 0x1B 0x00010001
181 WM_MOUSEMOVE 390 430
183 WM_LBUTTONDOWN 390 430
184 WM_LBUTTONUP 390 430
298 WM_MOUSEMOVE 100 700
300 WM_LBUTTONDOWN 100 700
301 WM_LBUTTONUP 100 700
"""
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "WARNING: ThreadSanitizer", "ERROR: LeakSanitizer",
                   "runtime error:",
                   # glibc's own heap checks (and those of its checking allocator)
                   "free(): ", "malloc(): ", "realloc(): ", "double free or corruption", "corrupted size vs. prev_size",
                   "malloc_consolidate(): ")
HEAP_CHECK_LIBRARY = "libc_malloc_debug.so.0"
HEAP_CHECK_FOLDERS = ("/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib", "/lib64")


def heap_check_environment():
    """The variables that put the program on glibc's checking allocator; exits when the
    library is missing rather than running unchecked."""
    for folder in HEAP_CHECK_FOLDERS:
        library = os.path.join(folder, HEAP_CHECK_LIBRARY)
        if os.path.exists(library):
            return {"LD_PRELOAD": library, "MALLOC_CHECK_": "3", "MALLOC_PERTURB_": "165"}
    sys.exit(f"--heap-check: {HEAP_CHECK_LIBRARY} not found (glibc 2.34 or later has it)")


def random_input(screen, frames, rng):
    """A scripted input file: random moves and clicks, now and then Escape or a right click.
    Clicks are not too dense, so screens get the time to answer them."""
    lines = BUILD_ENTRY.splitlines() if screen == "build" else []
    frame = 400 if screen == "build" else 60
    while frame < frames:
        x, y = rng.randrange(0, 1024), rng.randrange(0, 768)
        lines.append(f"{frame} WM_MOUSEMOVE {x} {y}")
        roll = rng.random()
        if roll < 0.6:
            lines.append(f"{frame + 2} WM_LBUTTONDOWN {x} {y}")
            lines.append(f"{frame + 3} WM_LBUTTONUP {x} {y}")
        elif roll < 0.65:
            lines.append(f"{frame + 2} WM_RBUTTONDOWN {x} {y}")
            lines.append(f"{frame + 3} WM_RBUTTONUP {x} {y}")
        elif roll < 0.67:
            lines.append(f"{frame + 2} WM_KEYDOWN 0x1B 0x00010001")
            lines.append(f"{frame + 2} WM_CHAR 0x1B 0x00010001")
        frame += rng.randrange(10, 90)
    return "\n".join(lines) + "\n"


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def soak_one(program, screen, minutes, seed, display, extra_env):
    rng = random.Random(seed)
    folder = tempfile.mkdtemp(prefix=f"soak-{screen}-{seed}-")
    frames = int(minutes * 60 * 1000 / FRAME_MS)
    script = os.path.join(folder, "input.txt")
    with open(script, "w") as out:
        out.write(random_input(screen, frames, rng))
    env = dict(os.environ)
    env.update(SCREENS[screen])
    env.update({"KV_DATA_DIR": os.path.join(folder, "data"), "KV_DESKTOP_DIR": folder,
                "KV_INPUT_SCRIPT": script, "KV_FRAME_STEP_MS": str(FRAME_MS), "KV_FORCE_FOREGROUND": "1",
                "KV_NO_MESSAGE_BOX": "1", "KV_NO_CRASH_MESSAGE": "1"})
    env.update(extra_env)
    if display:
        env["DISPLAY"] = display
    else:
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    log_path = os.path.join(folder, "output.log")
    memory = []
    with open(log_path, "w") as log:
        child = subprocess.Popen([program], cwd=REPOSITORY,
                                 env=env, stdout=log, stderr=subprocess.STDOUT)
        start = time.monotonic()
        for minute in range(1, int(minutes) + 1):
            while time.monotonic() - start < minute * 60 and child.poll() is None:
                time.sleep(1)
            if child.poll() is not None:
                break
            memory.append(resident_kb(child.pid))
        if child.poll() is None:
            child.send_signal(signal.SIGTERM)
            try:
                child.wait(timeout=30)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
    code = child.returncode
    with open(log_path, errors="replace") as log:
        output = log.read()
    reports = [mark for mark in SANITIZER_MARKS if mark in output]
    ended_early = len(memory) < int(minutes)
    # The crash handler writes its report next to "dump.log", in the data or desktop folder.
    crash_files = [os.path.join(root, name) for root, _, names in os.walk(folder) for name in names
                   if name.startswith("dump")]
    crashed = code != 0 or bool(crash_files)
    return {"screen": screen, "seed": seed, "exit": code, "crashed": crashed, "ended_early": ended_early,
            "reports": reports, "memory_mb": [round(kb / 1024) if kb else None for kb in memory], "folder": folder}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--minutes", type=float, default=15)
    parser.add_argument("--runs", type=int, default=8, help="runs per screen")
    parser.add_argument("--jobs", type=int, default=4, help="runs at once")
    parser.add_argument("--screens", default=",".join(SCREENS))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--display", default="", help="an X display; offscreen without one")
    parser.add_argument("--heap-check", action="store_true", help="run the program on glibc's checking allocator")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    extra_env = heap_check_environment() if args.heap_check else {}
    work = [(screen, args.seed + run) for screen in args.screens.split(",") for run in range(args.runs)]
    failed = False
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(soak_one, program, screen, args.minutes, seed, args.display, extra_env) for screen, seed in work]
        for future in futures:
            result = future.result()
            bad = result["crashed"] or result["reports"]
            failed = failed or bad
            print(f"{result['screen']:6} seed {result['seed']:4}: exit {result['exit']}"
                  f"{' CRASH' if result['crashed'] else ''}{' ended early' if result['ended_early'] else ''}"
                  f" reports {result['reports'] or 'none'} memory/min MB {result['memory_mb']}"
                  f"{'  see ' + result['folder'] if bad else ''}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
