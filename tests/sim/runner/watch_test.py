#!/usr/bin/env python3
"""`tapdeck-sim test --watch` plays again what a change affects: a scenario saved the way editors save
(a new file renamed over the old one) plays alone, a new scenario file plays alone, a changed reference
picture plays the scenario that names it, a deleted scenario leaves the count, a file of the device
root plays them all; a scenario changed while scenarios clash plays in the next round that can;
--junit is written anew each round; SIGINT ends it with status 130 and a whole
JUnit file; a scenario that is a symbolic link plays again when the file it leads to changes.

    watch_test.py SIM SAMPLE_DEVICE
"""
import os
import pathlib
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree
import zlib

# Generous: the machine may be slow and busy. Waits end as soon as the output shows what they wait for.
TIMEOUT = 120
# How long the watch is left alone after the last change before SIGINT: many times its own quiet interval
# (100 ms), so that a round the watch started by itself (on its own output, say) would show.
SETTLE = 3

HEADER = re.compile(r"^-- \d\d:\d\d:\d\d changed: (.*)$")
COUNT = re.compile(r"^(\d+) passed, (\d+) failed$")


class Output:
    """The lines a process prints, read as they come."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def rounds(self):
        """The rounds so far that printed their count: each a list of its lines, the count last."""
        with self.lock:
            lines = list(self.lines)
        rounds, current = [], []
        for line in lines:
            current.append(line)
            if COUNT.match(line):
                rounds.append(current)
                current = []
        return rounds

    def wait_for_line(self, matches, after=0):
        """Waits for a line that matches among those printed after the first `after`."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            with self.lock:
                lines = list(self.lines)
            if any(matches(line) for line in lines[after:]):
                return
            time.sleep(0.05)
        raise AssertionError(f"no such line within {TIMEOUT} s; output so far:\n" + "\n".join(self.lines))

    def wait_for_rounds(self, count):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            rounds = self.rounds()
            if len(rounds) >= count:
                return rounds[count - 1]
            time.sleep(0.05)
        raise AssertionError(f"no round {count} within {TIMEOUT} s; output so far:\n" + "\n".join(self.lines))


def tiny_png(path):
    """A 1x1 red PNG: a reference picture that no screen matches."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"\x00\xff\x00\x00\xff"
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def save_as_editor(path, text):
    """Writes a new file beside the scenario and renames it over, as many editors save."""
    temporary = path.with_name("." + path.name + ".swp")
    temporary.write_text(text)
    (path.parent / "4913").write_text("")  # an editor's probe file: not a change that matters
    os.replace(temporary, path)
    (path.parent / "4913").unlink()


def played(round_lines):
    """The names of the scenarios a round played, in order."""
    names = []
    for line in round_lines:
        found = re.match(r"^(?:ok (\S+) \(|FAIL (\S+): )", line)
        if found:
            names.append(found.group(1) or found.group(2))
    return names


def junit_cases(path):
    suite = ElementTree.parse(path).getroot()
    return {case.get("name"): case.find("failure") is None and case.find("error") is None
            for case in suite.iter("testcase")}


def check(condition, message, output):
    if not condition:
        raise AssertionError(message + "\noutput:\n" + "\n".join(output.lines))


def linked_scenario(sim, sample, tmp):
    """A scenario file that is a symbolic link plays again when the file it leads to changes, though that
    file lies outside the folder watched."""
    folder, elsewhere = tmp / "linked", tmp / "elsewhere"
    folder.mkdir()
    elsewhere.mkdir()
    (elsewhere / "real.scenario").write_text("start\nexpect log.length == 1\n")
    (folder / "plain.scenario").write_text("start\n")
    (folder / "linked.scenario").symlink_to(elsewhere / "real.scenario")
    proc = subprocess.Popen([sim, "test", "--watch", str(folder), "--seed", "1", "-j", "2", "--root", str(sample),
                             "--out", str(tmp / "linked-out")],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    output = Output(proc.stdout)
    try:
        first = output.wait_for_rounds(1)
        check(played(first) == ["linked", "plain"], "the first round plays the linked scenario", output)
        save_as_editor(elsewhere / "real.scenario", "start\nexpect log.length == 5\n")
        second = output.wait_for_rounds(2)
        check(played(second) == ["linked"] and second[-1] == "1 passed, 1 failed",
              "a change to the file the link leads to plays the linked scenario alone", output)
        header = HEADER.match(second[0])
        check(header and header.group(1) == str((elsewhere / "real.scenario").resolve()),
              "the round names the file that changed", output)
    finally:
        proc.send_signal(signal.SIGINT)
        try:
            proc.wait(timeout=TIMEOUT)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()


def main():
    sim, sample = sys.argv[1], pathlib.Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        folder = tmp / "scenarios"
        (folder / "pictures").mkdir(parents=True)
        (folder / "alpha.scenario").write_text("present\nwait idle\nexpect snapshot pictures/alpha.png\n")
        (folder / "beta.scenario").write_text("start\nexpect log.length == 1\n")
        (folder / "gamma.scenario").write_text("present\nwait idle\ndismiss\n")
        out, junit, root = tmp / "out", tmp / "junit.xml", tmp / "root"
        shutil.copytree(sample, root)
        common = ["--seed", "1", "-j", "2", "--out", str(out), "--root", str(root)]
        made = subprocess.run([sim, "test", str(folder), "--update-snapshots"] + common, capture_output=True, text=True)
        if made.returncode != 0 or not (folder / "pictures/alpha.png").exists():
            print("could not make the reference picture:", made.stdout, made.stderr)
            return 1

        proc = subprocess.Popen([sim, "test", "--watch", str(folder), "--junit", str(junit)] + common,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        output = Output(proc.stdout)
        try:
            first = output.wait_for_rounds(1)
            check(played(first) == ["alpha", "beta", "gamma"] and first[-1] == "3 passed, 0 failed",
                  "the first round plays every scenario", output)
            check(set(junit_cases(junit)) == {"alpha", "beta", "gamma"}, "the first round writes --junit", output)

            # A scenario saved by rename: it alone plays, now failing.
            save_as_editor(folder / "beta.scenario", "start\nexpect log.length == 5\n")
            second = output.wait_for_rounds(2)
            header = HEADER.match(second[0])
            check(header and header.group(1) == str(folder / "beta.scenario"),
                  "the round starts with '-- HH:MM:SS changed: PATH' naming the scenario", output)
            check(played(second) == ["beta"] and second[-1] == "2 passed, 1 failed",
                  "only the saved scenario plays, and the count covers all three", output)
            check(junit_cases(junit) == {"alpha": True, "beta": False, "gamma": True},
                  "--junit is written anew with the latest result of each", output)

            # The picture alpha names: alpha alone plays, and fails against the new picture.
            tiny_png(folder / "pictures/alpha.png")
            third = output.wait_for_rounds(3)
            header = HEADER.match(third[0])
            check(header and header.group(1) == str(folder / "pictures/alpha.png"),
                  "the round names the changed picture", output)
            check(played(third) == ["alpha"] and third[-1] == "1 passed, 2 failed",
                  "only the scenario naming the picture plays", output)
            check(junit_cases(junit) == {"alpha": False, "beta": False, "gamma": True}, "--junit again", output)

            # A new scenario file plays alone; deleting it plays nothing and leaves it out of the count.
            (folder / "delta.scenario").write_text("start\n")
            fourth = output.wait_for_rounds(4)
            check(played(fourth) == ["delta"] and fourth[-1] == "2 passed, 2 failed", "a new scenario plays",
                  output)
            (folder / "delta.scenario").unlink()
            fifth = output.wait_for_rounds(5)
            check(played(fifth) == [] and fifth[-1] == "1 passed, 2 failed", "a deleted scenario leaves", output)
            check(set(junit_cases(junit)) == {"alpha", "beta", "gamma"}, "--junit without the deleted one", output)

            # A file of the root, written again as it was: every scenario plays.
            settings = next(root.rglob("com.orlendt.tapdeck.plist"))
            settings.write_bytes(settings.read_bytes())
            sixth = output.wait_for_rounds(6)
            header = HEADER.match(sixth[0])
            check(header and header.group(1) == str(settings), "the round names the root's file", output)
            check(played(sixth) == ["alpha", "beta", "gamma"] and sixth[-1] == "1 passed, 2 failed",
                  "a root file plays every scenario", output)

            # Two scenarios made to write one file: nothing plays. gamma, one of the two, also fails now;
            # when beta no longer writes the file, the next round plays gamma as well as beta.
            shared = tmp / "shared.png"
            (folder / "beta.scenario").write_text("start\nexpect log.length == 1\n")
            seventh = output.wait_for_rounds(7)
            check(played(seventh) == ["beta"] and seventh[-1] == "2 passed, 1 failed", "beta passes again", output)
            (folder / "beta.scenario").write_text(f"start\nexpect log.length == 1\nsnapshot {shared}\n")
            eighth = output.wait_for_rounds(8)
            check(played(eighth) == ["beta"], "beta alone writes the file", output)
            (folder / "gamma.scenario").write_text(f"present\nwait idle\ndismiss\nsnapshot {shared}\n"
                                                   "expect log.length == 99\n")
            output.wait_for_line(lambda line: HEADER.match(line) and "gamma.scenario" in line,
                                 after=sum(len(lines) for lines in output.rounds()))
            (folder / "beta.scenario").write_text("start\nexpect log.length == 1\n")
            ninth = output.wait_for_rounds(9)
            check(played(ninth) == ["beta", "gamma"] and ninth[-1] == "1 passed, 2 failed",
                  "the round after the clash plays what changed during it too", output)
            check(junit_cases(junit) == {"alpha": False, "beta": True, "gamma": False}, "--junit is not stale",
                  output)

            time.sleep(SETTLE)
            proc.send_signal(signal.SIGINT)
            status = proc.wait(timeout=TIMEOUT)
            errors = proc.stderr.read()
            output.thread.join(timeout=TIMEOUT)
            check(not output.thread.is_alive(), "the watch's output ends with the watch", output)
            check(status == 130, f"SIGINT ends the watch with 130, not {status}; stderr: {errors}", output)
            check("interrupted by SIGINT" in errors, "SIGINT is reported: " + errors, output)
            # Every line read: a round begun after the last change shows by its header even if SIGINT cut it short
            # (the round that met the clash has a header and no count).
            headers = [line for line in output.lines if HEADER.match(line)]
            check(len(headers) == 9 and len(output.rounds()) == 9, "no round after the last change", output)
            junit_cases(junit)  # still whole
            linked_scenario(sim, sample, tmp)
        except AssertionError as failure:
            print(failure)
            return 1
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    print("test --watch played again what each change affected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
