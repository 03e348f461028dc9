"""Reads the shared-object files below a store folder as the published layout says (tag 2 in long form,
"TCSO", version, header word, name, encoding word, slots of name, value and state byte) and prints them
(by their path from "#SharedObjects" with --paths, else by file name), decoding AMF0 values; then plants
three files for the player's next run: "future.sol" in a format version the player must refuse,
"older.sol" in version 3 (no header word) naming "OLDER" and "cut.sol", cut short. With --plant-site it
also plants a file of 2,000 bytes in the local files' host folder of the user store, for the player's
next run to measure and delete."""
import os
import struct
import sys


def amf0_value(data, at, refs):
    marker = data[at]
    at += 1
    if marker == 0:
        return struct.unpack(">d", data[at:at + 8])[0], at + 8
    if marker == 1:
        return bool(data[at]), at + 1
    if marker == 2:
        (length,) = struct.unpack(">H", data[at:at + 2])
        return data[at + 2:at + 2 + length].decode("utf-8"), at + 2 + length
    if marker in (3, 8):
        if marker == 8:
            at += 4
        result = {}
        refs.append(result)
        while True:
            (length,) = struct.unpack(">H", data[at:at + 2])
            key = data[at + 2:at + 2 + length].decode("utf-8")
            at += 2 + length
            if data[at] == 9:
                return result, at + 1
            result[key], at = amf0_value(data, at, refs)
    if marker == 5:
        return None, at
    if marker == 6:
        return "undefined", at
    if marker == 7:
        (index,) = struct.unpack(">H", data[at:at + 2])
        return "ref%d" % index, at + 2
    if marker == 10:
        (count,) = struct.unpack(">I", data[at:at + 4])
        at += 4
        items = []
        refs.append(items)
        for _ in range(count):
            item, at = amf0_value(data, at, refs)
            items.append(item)
        return items, at
    if marker == 11:
        (millis,) = struct.unpack(">d", data[at:at + 8])
        return "date %d" % millis, at + 10
    raise ValueError("marker %d" % marker)


def show(value):
    if isinstance(value, float):
        return ("%d" % value) if value == int(value) else repr(value)
    if isinstance(value, dict):
        return "{" + ",".join("%s:%s" % (k, show(v)) for k, v in sorted(value.items())) + "}"
    if isinstance(value, list):
        return "[" + ",".join(show(v) for v in value) + "]"
    return repr(value) if isinstance(value, str) else str(value)


def read_file(path, shown):
    data = open(path, "rb").read()
    (header,) = struct.unpack(">H", data[0:2])
    (length,) = struct.unpack(">I", data[2:6])
    end = 6 + length
    assert header == 0x00BF and end <= len(data), "tag 2"
    assert data[6:10] == b"TCSO", "signature"
    (version, header_word, name_length) = struct.unpack(">HIH", data[10:18])
    name = data[18:18 + name_length].decode("utf-8")
    at = 18 + name_length
    (encoding,) = struct.unpack(">I", data[at:at + 4])
    at += 4
    print("file %s: version %d, header %d, name %s, encoding %d, %d bytes, tail %d"
          % (shown, version, header_word, name, encoding, len(data), len(data) - end))
    if encoding != 0:
        return
    refs = []
    slots = []
    while at < end:
        (key_length,) = struct.unpack(">H", data[at:at + 2])
        key = data[at + 2:at + 2 + key_length].decode("utf-8")
        value, at = amf0_value(data, at + 2 + key_length, refs)
        state = data[at]
        at += 1
        slots.append("  slot %s = %s (state %d)" % (key, show(value), state))
    # The data object's property order is its own: the slots are shown sorted.
    print("\n".join(sorted(slots)))


def tagged(body):
    return struct.pack(">HI", 0x00BF, len(body)) + body


def plant_site(store):
    folder = os.path.join(store, "#SharedObjects")
    roots = sorted(name for name in os.listdir(folder) if len(name) == 8) if os.path.isdir(folder) else []
    site = os.path.join(folder, roots[0] if roots else "PLANTEDX", "localhost")
    os.makedirs(site, exist_ok=True)
    open(os.path.join(site, "planted.sol"), "wb").write(b"x" * 2000)


def main(store, with_paths):
    folders = set()
    for folder, _, files in sorted(os.walk(store)):
        for name in sorted(files):
            if name.endswith(".sol"):
                path = os.path.join(folder, name)
                read_file(path, path[path.index("#SharedObjects"):] if with_paths else name)
                folders.add(folder)
    assert len(folders) == 1, folders
    folder = folders.pop()
    name = b"OLDER"
    slots = struct.pack(">H", 4) + b"note" + b"\x02" + struct.pack(">H", 5) + b"older" + b"\x00"
    older = b"TCSO" + struct.pack(">HH", 3, len(name)) + name + struct.pack(">I", 0) + slots
    open(os.path.join(folder, "older.sol"), "wb").write(tagged(older))
    future = b"TCSO" + struct.pack(">HIH", 5, 0, 6) + b"future" + struct.pack(">I", 0) + slots
    open(os.path.join(folder, "future.sol"), "wb").write(tagged(future))
    # Cut short: the last whole slot lacks its state byte and the next one ends inside its value.
    cut_slots = (struct.pack(">H", 4) + b"note" + b"\x02" + struct.pack(">H", 4) + b"kept" + b"\x00"
                 + struct.pack(">H", 4) + b"last" + b"\x02" + struct.pack(">H", 4) + b"last")
    cut = b"TCSO" + struct.pack(">HIH", 4, 0, 3) + b"cut" + struct.pack(">I", 0) + cut_slots
    cut += struct.pack(">H", 6) + b"broken" + b"\x02" + struct.pack(">H", 40) + b"short"
    open(os.path.join(folder, "cut.sol"), "wb").write(tagged(cut))


main(sys.argv[1], "--paths" in sys.argv[2:])
if "--plant-site" in sys.argv[2:]:
    plant_site(sys.argv[1])
