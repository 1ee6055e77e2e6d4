"""What the simulator's Python tests share: a record of the checks that failed, and the closing lines
that print them and give the exit status."""

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}:\n  expected {expected!r}\n  got      {actual!r}")


def verdict():
    """Prints each failed check, then 'ok' or how many failed; answers the exit status."""
    for failure in failures:
        print(failure)
    print("ok" if not failures else f"{len(failures)} checks failed")
    return 1 if failures else 0
