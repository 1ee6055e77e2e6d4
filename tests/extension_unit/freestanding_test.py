#!/usr/bin/env python3
"""Compiles the extension's shared code as the phone's build does (clang, arm64-apple-ios7.0, freestanding,
no exceptions, no run-time type information, warnings as errors) and checks what the objects need: every
symbol they leave undefined is the toolkit's, the shared code's own, or one of the few C library routines
the compiler calls for copies and stack protection (and, from base/Memory.cpp alone, malloc and free).
So nothing of it needs the C++ run-time (no static guards, vtables, operator new or exit-time
destructors) or libm, and only the load-time initialiser runs at load. Each header of base/ and
toolkit/ is also compiled on its own.

    freestanding_test.py EXTENSION_FOLDER CLANGXX LLVM_NM LLVM_OBJDUMP
"""
import pathlib
import subprocess
import sys
import tempfile

SHARED = ["switcher", "row", "options", "actions", "base"]
FLAGS = ["-std=c++20", "-target", "arm64-apple-ios7.0", "-ffreestanding", "-nostdlibinc", "-fno-exceptions",
         "-fno-rtti", "-Wall", "-Wextra", "-Werror"]
C_ROUTINES = {"_memcpy", "_memmove", "_memset", "_bzero", "_strlen", "___stack_chk_fail", "___stack_chk_guard"}
# The one allocator, over the C library's heap.
ALLOCATOR = "base/Memory.cpp"
HEAP_ROUTINES = {"_malloc", "_free"}
OWN_NAMESPACES = ("tk::", "tapdeck::")
LOAD_TIME = "switcher/Load.cpp"


def demangle(symbols):
    # Mach-O symbols carry one extra leading underscore.
    names = [s[1:] if s.startswith("__Z") else s for s in symbols]
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True).stdout
    return out.splitlines()


def main():
    root, clang, nm, objdump = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    sources = sorted(p for folder in SHARED for p in (root / folder).glob("*.cpp"))
    sources += sorted((root / "toolkit").glob("*.cpp"))
    headers = sorted((root / "base").glob("*.h")) + sorted((root / "toolkit").glob("*.h"))
    if not sources or not headers:
        print(f"no shared sources or toolkit headers under {root}")
        return 1
    wrong = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        for header in headers:
            unit = scratch / f"{header.parent.name}_{header.stem}_alone.cpp"
            unit.write_text(f'#include "{header.parent.name}/{header.name}"\n')
            sources.append(unit)
        for source in sources:
            obj = scratch / (source.parent.name + "_" + source.stem + ".o")
            compiled = subprocess.run([clang, *FLAGS, "-I", str(root), "-c", str(source), "-o", str(obj)],
                                      capture_output=True, text=True)
            if compiled.returncode != 0:
                wrong.append(f"{source}: does not compile freestanding:\n{compiled.stderr}")
                continue
            undefined = subprocess.run([nm, "-u", "-j", str(obj)], capture_output=True, text=True,
                                       check=True).stdout.split()
            for symbol, name in zip(undefined, demangle(undefined)):
                if symbol in C_ROUTINES or name.startswith(OWN_NAMESPACES):
                    continue
                if symbol in HEAP_ROUTINES and str(source).endswith(ALLOCATOR):
                    continue
                wrong.append(f"{source}: needs {name} ({symbol})")
            sections = subprocess.run([objdump, "--section-headers", str(obj)], capture_output=True, text=True,
                                      check=True).stdout
            runs_at_load = "__mod_init_func" in sections or "__mod_term_func" in sections
            if runs_at_load and not str(source).endswith(LOAD_TIME):
                wrong.append(f"{source}: runs code when the library loads or unloads")
    for message in wrong:
        print(message)
    print(f"{len(sources)} units compiled freestanding, {len(wrong)} problems")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
