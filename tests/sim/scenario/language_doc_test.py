#!/usr/bin/env python3
"""docs/scenario-language.md is what `tapdeck-sim help language --markdown` prints: the page cannot
drift from the command table the simulator reads scenarios with.

    language_doc_test.py SIM DOC
"""
import difflib
import subprocess
import sys

RENEW = "build/debug/tools/sim/tapdeck-sim help language --markdown > docs/scenario-language.md"


def main():
    sim, doc = sys.argv[1], sys.argv[2]
    printed = subprocess.run([sim, "help", "language", "--markdown"], capture_output=True, text=True, check=True).stdout
    with open(doc, encoding="utf-8") as file:
        committed = file.read()
    if printed == committed:
        print("ok")
        return 0
    diff = difflib.unified_diff(committed.splitlines(), printed.splitlines(), doc, "help language --markdown",
                                lineterm="")
    print("\n".join(list(diff)[:40]))
    print(f"\n{doc} differs from what the binary prints; renew it with:\n  {RENEW}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
