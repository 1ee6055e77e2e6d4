#!/usr/bin/env python3
"""Builds the phone's library and package with scripts/phone.sh and checks what it built.

Usage: phone_package_test.py REPO OUT IMAGES
  REPO    the source tree
  OUT     the folder phone.sh builds into
  IMAGES  the folder with the mask and the four option images

The library must be an ad-hoc signed arm64 Mach-O dylib for iOS 7.0 with the install name the hooking
platform loads, define the three classes, and leave undefined only symbols that the stub of the library
it binds them to declares. Its signature is read and every hash in it computed again here, with
hashlib: a SHA-1 CodeDirectory in slot 0 (the only kind iOS 7 reads) and a SHA-256 one as the
alternate, each hashing every 4 KiB page up to the signature and the empty requirements set; a copy
with one byte changed must fail that check. The package must install into a scratch root with the
library, its filter and the images, and nothing else.
"""
import hashlib
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile

INSTALL_NAME = "/Library/MobileSubstrate/DynamicLibraries/Tapdeck.dylib"
FILTER = "/Library/MobileSubstrate/DynamicLibraries/Tapdeck.plist"
SUPPORT = "/Library/Application Support/Tapdeck"
IMAGES = ["mask.png", "faceTime_Tapdeck.png", "phone_Tapdeck.png", "message_Tapdeck.png", "email_Tapdeck.png"]
# Each class the library defines, with the toolkit class it derives from.
CLASSES = {"TapdeckView": "UIScrollView", "ContactButton": "UIButton", "ContactView": "UIView"}
# The methods the phone sends by name: the buttons' and the timer's actions, what the host's hooks call,
# and the record's accessors.
SELECTORS = {
    "TapdeckView": ["initSliderWithFrame:", "removeAllContacts", "setSliderVisible:withPosition:",
                    "addContactsToSliderWithOrientation:andConfigFile:", "mask:with:", "contactButtonPressed:",
                    "animateView:ToPoint:WithAlpha:", "expandOptionForContact:", "compressOptionsForContact:",
                    "allContactsOptionsAnimationsDidEnd", "adjustPhoneNumber", "callViaFaceTimeNow", "callViaPhoneNow",
                    "sendMessageToContactNow", "sendMailToContactNow"],
    "ContactButton": ["setPhoneNumber:", "setKindOfCall:", "setMailAdress:", "getPhoneNumber", "getKindOfCall",
                      "getMailAdress"],
    "ContactView": ["setPosition:", "getOldPosition"],
}
CONTROL = {
    "Package": "com.orlendt.tapdeck",
    "Architecture": "iphoneos-arm",
    "Depends": "mobilesubstrate, firmware (>= 7.0)",
    "Section": "Tweaks",
}
CONTROL_PRESENT = ["Name", "Version", "Maintainer", "Description"]
IDENTIFIER = "com.orlendt.tapdeck"
# The blobs of the signature: the SuperBlob and what its slots hold.
SUPERBLOB, CODE_DIRECTORY, REQUIREMENTS = 0xFADE0CC0, 0xFADE0C02, 0xFADE0C01
# slot: (its name, hash type, hash size, hashlib's name)
CODE_DIRECTORIES = {0: ("SHA-1 CodeDirectory", 1, 20, "sha1"), 0x1000: ("SHA-256 CodeDirectory", 2, 32, "sha256")}
REQUIREMENTS_SLOT = 2
PAGE = 4096

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def tool(*names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    sys.exit(f"none of {names} is installed")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def read_stubs(folder):
    """{short library name: (install name, set of symbols)} from the .tbd stubs, as nm names libraries."""
    stubs = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".tbd"):
            continue
        text = open(os.path.join(folder, name), encoding="utf-8").read()
        install_name = re.search(r"^install-name:\s*'?([^'\n]+?)'?\s*$", text, re.M).group(1)
        symbols = set()
        for key, body in re.findall(r"^\s*(symbols|objc-classes|objc-ivars):\s*\[([^\]]*)\]", text, re.M):
            for item in (s.strip() for s in body.split(",")):
                if not item:
                    continue
                if key == "symbols":
                    symbols.add(item)
                elif key == "objc-classes":
                    symbols.update({f"_OBJC_CLASS_$_{item}", f"_OBJC_METACLASS_$_{item}"})
                else:
                    symbols.add(f"_OBJC_IVAR_$_{item}")
        # nm -m names a library by its file name up to the first dot: libobjc.A.dylib is "libobjc".
        stubs[os.path.basename(install_name).split(".")[0]] = (install_name, symbols)
    return stubs


def check_library(dylib, stubs):
    otool = tool("llvm-otool-14", "llvm-otool")
    nm = tool("llvm-nm-14", "llvm-nm")
    objdump = tool("llvm-objdump-14", "llvm-objdump")

    header = run(objdump, "--macho", "--private-header", dylib)
    check(re.search(r"MH_MAGIC_64\s+ARM64\s+\S+\s+\S+\s+DYLIB\b", header), f"not an arm64 dylib:\n{header}")

    commands = run(otool, "-l", dylib)
    check(re.search(r"cmd LC_VERSION_MIN_IPHONEOS\n\s*cmdsize \d+\n\s*version 7\.0\n", commands)
          or re.search(r"cmd LC_BUILD_VERSION\n\s*cmdsize \d+\n\s*platform (ios|2)\n\s*minos 7\.0\n", commands),
          "no iOS 7.0 minimum version among the load commands")
    check("cmd LC_CODE_SIGNATURE" in commands, "no code signature")
    identity = re.search(r"cmd LC_ID_DYLIB\n\s*cmdsize \d+\n\s*name (\S+) ", commands)
    check(identity and identity.group(1) == INSTALL_NAME,
          f"install name {identity.group(1) if identity else None}, expected {INSTALL_NAME}")

    linked = run(otool, "-L", dylib).splitlines()[2:]  # the file's name, then its own identity
    install_names = {install_name for install_name, _ in stubs.values()}
    for line in linked:
        library = line.strip().split(" (")[0]
        check(library in install_names, f"linked against {library}, which no stub describes")

    defined = run(nm, "-m", "--defined-only", dylib)
    for cls in CLASSES:
        # Defined, hidden or not: the runtime registers the classes from the image's class list.
        check(re.search(rf"\(__DATA,__objc_data\) .*_OBJC_CLASS_\$_{cls}$", defined, re.M),
              f"class {cls} is not defined")
    # The class list: each class's superclass comes before its name.
    metadata = run(otool, "-o", dylib)
    for cls, base in CLASSES.items():
        check(re.search(rf"superclass 0x\S+ _OBJC_CLASS_\$_{base}\n(?:.*\n){{1,12}}?\s*name 0x\S+ {cls}\n", metadata),
              f"class {cls} does not derive from {base}")
    # Each class's entry of the class list, up to the next one, names its methods (a class appears again,
    # without them, among the class references).
    methods = {}
    for entry in re.split(r"^\S+ 0x\S+ _OBJC_CLASS_\$_", metadata, flags=re.M)[1:]:
        name = entry.split("\n", 1)[0]
        methods.setdefault(name, set()).update(re.findall(r"^\s+name 0x\S+ (\S+)$", entry, re.M))
    for cls, selectors in SELECTORS.items():
        missing = [selector for selector in selectors if selector not in methods.get(cls, set())]
        check(not missing, f"class {cls} lacks {missing}")

    undefined = run(nm, "-m", "--undefined-only", dylib)
    seen = set()
    for line in undefined.splitlines():
        found = re.match(r"\s*\(undefined\) (?:weak )?external (\S+) \(from (\S+)\)", line)
        if not check(found, f"undefined symbol not bound to a library: {line.strip()}"):
            continue
        symbol, library = found.groups()
        seen.add(symbol)
        check(library in stubs and symbol in stubs[library][1],
              f"{symbol} is bound to {library}, whose stub does not declare it")
    check("_MSHookMessageEx" in seen, "MSHookMessageEx is not called")


def u32(data, offset, order="<"):
    return struct.unpack_from(order + "I", data, offset)[0]


def load_commands(data):
    """[(cmd, offset, size)] of a 64-bit little-endian Mach-O file."""
    count, commands, offset = u32(data, 16), [], 32
    for _ in range(count):
        cmd, size = struct.unpack_from("<II", data, offset)
        commands.append((cmd, offset, size))
        offset += size
    return commands


def segments(data):
    """{name: (vmsize, fileoff, filesize)} of the LC_SEGMENT_64 commands."""
    found = {}
    for cmd, offset, _ in load_commands(data):
        if cmd == 0x19:
            name = data[offset + 8:offset + 24].rstrip(b"\0").decode()
            found[name] = struct.unpack_from("<QQQ", data, offset + 32)
    return found


def section_offset(data, segment, section):
    """The file offset of a section's contents, from its segment's LC_SEGMENT_64."""
    for cmd, offset, _ in load_commands(data):
        if cmd != 0x19 or data[offset + 8:offset + 24].rstrip(b"\0") != segment.encode():
            continue
        for index in range(u32(data, offset + 64)):
            header = offset + 72 + 80 * index
            if data[header:header + 16].rstrip(b"\0") == section.encode():
                return u32(data, header + 48)
    raise ValueError(f"no section {segment},{section}")


def signature_layout(data):
    """The signature as read from the file: its place, the SuperBlob's slots and each CodeDirectory's
    fields, for the checks below and the lines the test prints. Raises on a file it cannot read."""
    commands = [(offset, size) for cmd, offset, size in load_commands(data) if cmd == 0x1D]
    if len(commands) != 1:
        raise ValueError(f"{len(commands)} LC_CODE_SIGNATURE commands")
    dataoff, datasize = struct.unpack_from("<II", data, commands[0][0] + 8)
    blob = data[dataoff:dataoff + datasize]
    magic, length, count = struct.unpack_from(">III", blob, 0)
    slots = dict(struct.unpack_from(">II", blob, 12 + 8 * i) for i in range(count))
    layout = {"dataoff": dataoff, "datasize": datasize, "magic": magic, "length": length, "slots": slots,
              "directories": {}}
    for slot, offset in slots.items():
        if u32(blob, offset, ">") != CODE_DIRECTORY:
            continue
        fields = struct.unpack_from(">IIIIIIIIIBBBBIIIIQQQQ", blob, offset)
        names = ["magic", "length", "version", "flags", "hashOffset", "identOffset", "nSpecialSlots", "nCodeSlots",
                 "codeLimit", "hashSize", "hashType", "platform", "pageSize", "spare2", "scatterOffset", "teamOffset",
                 "spare3", "codeLimit64", "execSegBase", "execSegLimit", "execSegFlags"]
        directory = dict(zip(names, fields))
        directory["offset"] = offset
        end = blob.index(b"\0", offset + directory["identOffset"])
        directory["identifier"] = blob[offset + directory["identOffset"]:end].decode()
        layout["directories"][slot] = directory
    return layout


def signature_failures(data):
    """What is wrong with the file's code signature, every hash computed again here."""
    try:
        layout = signature_layout(data)
    except (ValueError, struct.error, UnicodeDecodeError) as error:
        return [f"the signature cannot be read: {error}"]
    problems = []
    dataoff, datasize = layout["dataoff"], layout["datasize"]
    blob = data[dataoff:dataoff + datasize]
    linkedit = segments(data).get("__LINKEDIT")
    text = segments(data).get("__TEXT")
    if dataoff % 16 or dataoff + datasize != len(data):
        problems.append(f"the signature ({dataoff}, {datasize} bytes) is not 16-byte aligned at the file's end")
    if not linkedit or linkedit[1] + linkedit[2] != len(data) or linkedit[0] < linkedit[2]:
        problems.append(f"__LINKEDIT {linkedit} does not end with the file ({len(data)} bytes)")
    if layout["magic"] != SUPERBLOB or layout["length"] > datasize:
        problems.append(f"SuperBlob magic {layout['magic']:#x}, length {layout['length']} of {datasize}")
    expected_slots = set(CODE_DIRECTORIES) | {REQUIREMENTS_SLOT}
    if set(layout["slots"]) != expected_slots:
        problems.append(f"slots {sorted(layout['slots'])}, expected {sorted(expected_slots)}")
    requirements = b""
    if REQUIREMENTS_SLOT in layout["slots"]:
        offset = layout["slots"][REQUIREMENTS_SLOT]
        magic, length, count = struct.unpack_from(">III", blob, offset)
        requirements = blob[offset:offset + length]
        if (magic, length, count) != (REQUIREMENTS, 12, 0):
            problems.append(f"the requirements set is ({magic:#x}, {length}, {count}), not an empty one")
    pages = (dataoff + PAGE - 1) // PAGE
    for slot, (name, hash_type, hash_size, algorithm) in CODE_DIRECTORIES.items():
        directory = layout["directories"].get(slot)
        if not directory:
            problems.append(f"no {name} in slot {slot:#x}")
            continue
        expected = {"version": 0x20400, "hashType": hash_type, "hashSize": hash_size, "pageSize": 12,
                    "codeLimit": dataoff, "nCodeSlots": pages, "identifier": IDENTIFIER,
                    "execSegBase": text[1] if text else None, "execSegLimit": text[2] if text else None}
        for field, value in expected.items():
            if directory[field] != value:
                problems.append(f"{name}: {field} {directory[field]!r}, expected {value!r}")
        if not directory["flags"] & 0x2:
            problems.append(f"{name}: flags {directory['flags']:#x} lack the ad-hoc flag 0x2")
        if directory["nSpecialSlots"] < 2:
            problems.append(f"{name}: {directory['nSpecialSlots']} special slots, the requirements need 2")
            continue
        hashes = directory["offset"] + directory["hashOffset"]

        def stored(index):
            return blob[hashes + index * hash_size:hashes + (index + 1) * hash_size]

        if stored(-1) != bytes(hash_size):
            problems.append(f"{name}: the Info.plist slot is not empty")
        if stored(-2) != hashlib.new(algorithm, requirements).digest():
            problems.append(f"{name}: the requirements' hash differs")
        for page in range(min(pages, directory["nCodeSlots"])):
            content = data[page * PAGE:min((page + 1) * PAGE, dataoff)]
            if stored(page) != hashlib.new(algorithm, content).digest():
                problems.append(f"{name}: the hash of page {page} differs")
    return problems


def check_signature(dylib):
    data = open(dylib, "rb").read()
    problems = signature_failures(data)
    for problem in problems:
        check(False, f"signature: {problem}")
    if problems:
        return
    layout = signature_layout(data)
    print(f"signature at {layout['dataoff']} ({layout['datasize']} bytes), file {len(data)} bytes; slots "
          + ", ".join(f"{slot:#x} at {offset}" for slot, offset in sorted(layout["slots"].items())))
    for slot, directory in sorted(layout["directories"].items()):
        print(f"  slot {slot:#x} at {layout['dataoff'] + directory['offset']}: version {directory['version']:#x}, "
              f"hash type {directory['hashType']} ({directory['hashSize']} bytes), {directory['nCodeSlots']} pages "
              f"of 2^{directory['pageSize']}, {directory['nSpecialSlots']} special slots, code limit "
              f"{directory['codeLimit']}, length {directory['length']}, identifier {directory['identifier']}")

    # One changed byte below the signature, or in what a special slot hashes, must fail the check.
    code = section_offset(data, "__TEXT", "__text") + 100
    last = layout["dataoff"] - 1
    requirements = layout["dataoff"] + layout["slots"][REQUIREMENTS_SLOT]
    tamperings = [
        ("the header's padding after the load commands", 32 + u32(data, 20) + 8, "the hash of page 0 differs"),
        ("the code", code, f"the hash of page {code // PAGE} differs"),
        ("the last byte before the signature", last, f"the hash of page {last // PAGE} differs"),
        ("the requirements set", requirements + 11, "the requirements' hash differs"),
    ]
    for what, offset, expected in tamperings:
        changed = bytearray(data)
        changed[offset] ^= 0x01
        found = signature_failures(bytes(changed))
        for name, _, _, _ in CODE_DIRECTORIES.values():
            check(any(problem == f"{name}: {expected}" for problem in found),
                  f"a changed byte in {what} (offset {offset}) is not caught for {name}: {found}")


def ar_members(deb):
    """The member names of an ar archive (a .deb)."""
    data = open(deb, "rb").read()
    check(data.startswith(b"!<arch>\n"), "the package is not an ar archive")
    names, offset = [], 8
    while offset + 60 <= len(data):
        header = data[offset:offset + 60]
        names.append(header[:16].decode().strip().rstrip("/"))
        size = int(header[48:58].decode())
        offset += 60 + size + (size % 2)
    return names


def check_package(deb, dylib, images):
    members = ar_members(deb)
    check(members == ["debian-binary", "control.tar.gz", "data.tar.gz"], f"members {members}, expected gzip ones")

    fields = {}
    for field in CONTROL_PRESENT + list(CONTROL):
        fields[field] = run("dpkg-deb", "--field", deb, field).strip()
    for field, value in CONTROL.items():
        check(fields[field] == value, f"control {field}: {fields[field]!r}, expected {value!r}")
    for field in CONTROL_PRESENT:
        check(fields[field], f"control {field} is empty")
    check(os.path.basename(deb) == f"com.orlendt.tapdeck_{fields['Version']}_iphoneos-arm.deb",
          f"package file {os.path.basename(deb)} does not carry version {fields['Version']}")

    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["dpkg", f"--root={scratch}", "--force-architecture", "--force-depends", "--force-not-root",
                        "-i", deb], check=True, capture_output=True)
        status = run("dpkg", f"--root={scratch}", "-s", "com.orlendt.tapdeck")
        check("Status: install ok installed" in status, f"not installed:\n{status}")

        files = set()
        for folder, _, names in os.walk(scratch):
            relative = "/" + os.path.relpath(folder, scratch)
            if relative.startswith("/var/lib/dpkg"):
                continue
            files.update(os.path.normpath(os.path.join(relative, name)) for name in names)
        expected = {INSTALL_NAME, FILTER} | {f"{SUPPORT}/{name}" for name in IMAGES}
        check(files == expected, f"installed files {sorted(files)}, expected {sorted(expected)}")

        installed = scratch + INSTALL_NAME
        if check(os.path.exists(installed), "no library installed"):
            check(open(installed, "rb").read() == open(dylib, "rb").read(), "the installed library is not the built one")
        for name in IMAGES:
            path = f"{scratch}{SUPPORT}/{name}"
            if check(os.path.exists(path), f"no {name} installed"):
                check(open(path, "rb").read() == open(os.path.join(images, name), "rb").read(),
                      f"{name} is not the drawn image")
        if check(os.path.exists(scratch + FILTER), "no filter installed"):
            with open(scratch + FILTER, "rb") as stream:
                plist = plistlib.load(stream)
            check(plist == {"Filter": {"Bundles": ["com.apple.springboard"]}}, f"filter {plist}")


def main():
    repo, out, images = sys.argv[1:4]
    subprocess.run(["bash", os.path.join(repo, "scripts/phone.sh"), out], check=True,
                   env=dict(os.environ, TAPDECK_PHONE_IMAGES=images))
    dylib = os.path.join(out, "Tapdeck.dylib")
    debs = [name for name in os.listdir(out) if name.endswith("_iphoneos-arm.deb")]
    check(len(debs) == 1, f"packages built: {debs}")
    check_library(dylib, read_stubs(os.path.join(repo, "extension/toolkit/uikit/stubs")))
    check_signature(dylib)
    if debs:
        check_package(os.path.join(out, debs[0]), dylib, images)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
