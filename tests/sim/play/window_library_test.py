#!/usr/bin/env python3
"""Only `play` loads SDL2: run, test, merge, help and --version map none of its libraries (the dynamic
loader's LD_DEBUG=files names each object it maps), while `play` loads the window library, and SDL2 with
it, once a display may be there (SDL's dummy driver, asked for by name), opens its window and ends on
SIGTERM with 143. Without the window library `play` says so and exits 3.

    window_library_test.py SIM
"""
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

SCENARIO = "present\nwait 1\ntap contact 2\nwait 1\n"
failures = []


def mapped(run):
    """The objects the dynamic loader mapped, by file name, from LD_DEBUG=files output."""
    return {pathlib.Path(m).name for m in re.findall(r"file=(\S+) \[\d+\];  generating link map", run.stderr)}


def own_lines(stderr):
    """What the program wrote to standard error, without the dynamic loader's lines."""
    return "".join(line + "\n" for line in stderr.splitlines() if not re.match(r"^\s*\d+:", line))


def loader_run(sim, work, *arguments):
    env = dict(os.environ, LD_DEBUG="files")
    return subprocess.run([sim, *arguments], capture_output=True, text=True, cwd=work, env=env, timeout=120)


def without_sdl(sim, work):
    (work / "suite").mkdir()
    (work / "suite" / "a.scenario").write_text(SCENARIO)
    (work / "a.scenario").write_text(SCENARIO)
    commands = {
        "--version": ["--version"],
        "help": ["help", "language"],
        "run": ["run", "a.scenario", "--out", "run-out"],
        "test": ["test", "suite", "--out", "test-out", "--junit", "a.xml"],
        "merge": ["merge", "a.xml", "--junit", "merged.xml"],
    }
    for name, arguments in commands.items():
        run = loader_run(sim, work, *arguments)
        if run.returncode != 0:
            failures.append(f"{name} exited {run.returncode}: {run.stdout[-2000:]}{own_lines(run.stderr)}")
            continue
        objects = mapped(run)
        if not objects:
            failures.append(f"{name}: LD_DEBUG=files named no object mapped")
        sdl = sorted(o for o in objects if "SDL" in o or o.startswith("tapdeck-sim-window"))
        if sdl:
            failures.append(f"{name} mapped {', '.join(sdl)}")


def play(sim, work, env):
    """Starts play, waits for the line it prints once its window is open, sends SIGTERM; answers (status,
    what it printed, what it wrote to standard error). A play that prints no such line within a minute is
    killed."""
    process = subprocess.Popen([sim, "play"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               cwd=work, env=env)
    watchdog = threading.Timer(60, process.kill)
    watchdog.start()
    # Standard error is read on a thread of its own, so that the loader's lines never fill its pipe.
    err = []
    reader = threading.Thread(target=lambda: err.append(process.stderr.read()))
    reader.start()
    printed = ""
    for line in process.stdout:
        printed += line
        if line.startswith("play:"):
            process.send_signal(signal.SIGTERM)
            break
    printed += process.stdout.read()
    process.wait()
    watchdog.cancel()
    reader.join()
    return process.returncode, printed, err[0] if err else ""


def with_window(sim, work):
    env = dict(os.environ, LD_DEBUG="files", SDL_VIDEODRIVER="dummy")
    status, out, err = play(sim, work, env)
    objects = {pathlib.Path(m).name for m in re.findall(r"file=(\S+) \[\d+\];  generating link map", err)}
    if status != 128 + signal.SIGTERM or "play: click a contact" not in out:
        failures.append(f"play with a window exited {status}: {out}{own_lines(err)}")
    if "tapdeck-sim-window.so" not in objects or not any(o.startswith("libSDL2") for o in objects):
        failures.append(f"play did not load the window library and SDL2: {sorted(objects)}")


def without_window_library(sim, work):
    # The binary and the library beside its build's layer, copied without the library.
    build = pathlib.Path(sim).resolve().parents[2]
    library = build / "tapdeck-sim-window.so"
    if not library.is_file():
        failures.append(f"no window library at {library}")
        return
    copy = work / "build"
    (copy / "tools" / "sim").mkdir(parents=True)
    shutil.copy2(sim, copy / "tools" / "sim" / "tapdeck-sim")
    (copy / "device").symlink_to(build / "device")
    (copy / "sample-device").symlink_to(build / "sample-device")
    run = subprocess.run([str(copy / "tools" / "sim" / "tapdeck-sim"), "play"], capture_output=True, text=True,
                         cwd=work, env=dict(os.environ, SDL_VIDEODRIVER="dummy"), timeout=60)
    if run.returncode != 3 or "tapdeck-sim: cannot open a window: cannot load the window library: " not in run.stderr:
        failures.append(f"play without the window library exited {run.returncode}: {run.stdout}{run.stderr}")


def main():
    sim = str(pathlib.Path(sys.argv[1]).resolve())
    for check in (without_sdl, with_window, without_window_library):
        with tempfile.TemporaryDirectory() as folder:
            check(sim, pathlib.Path(folder))
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("only play loads SDL2")


main()
