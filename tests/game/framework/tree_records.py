#!/usr/bin/python3
# Writes the framework tests' image collection "treetests" with python's struct, independently of the
# game's tools: animation records of part trees (key frames, update frames, nested groups, opacity,
# rotation and scale), and beside it treetests.txt, the trees a player must show at each frame,
# worked out here from the same trees: first the images (name, pivot, size and colour of the quad
# that shows each), then per frame and part, depth first, its kind, name, matrix (the image's
# translation taken back by its pivot) and alpha.
#   tree_records.py OUT_DIR   writes OUT_DIR/pondwick_graphics_o/treetests.bsc and OUT_DIR/treetests.txt
import math, os, struct, sys, zlib

# The images the trees show, as the tests make them: solid-colour quads of a size, colour and pivot.
IMAGES = {"red": (0, 0, 12, 6, 0xff0000), "blue": (2, 3, 8, 10, 0x2060ff), "green": (4, 0, 6, 14, 0x20c040),
          "grey": (0, 0, 10, 10, 0xc0c0c0)}


def text8(name):
    return struct.pack("<B", len(name)) + name.encode("latin-1")


def image(name, m, alpha=1.0):
    return {"kind": "image", "name": name, "m": m, "alpha": alpha}


def group(m, children, alpha=1.0):
    return {"kind": "group", "m": m, "alpha": alpha, "children": children}


def rotation(degrees, scale_x=1.0, scale_y=1.0, x=0.0, y=0.0):
    t = math.radians(degrees)
    return [math.cos(t) * scale_x, math.sin(t) * scale_x, -math.sin(t) * scale_y, math.cos(t) * scale_y, x, y]


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def key_entries(parts):
    out = b""
    for part in parts:
        out += struct.pack("<B", 1 if part["kind"] == "image" else 2)
        if part["kind"] == "image":
            out += text8(part["name"])
        out += struct.pack("<6f", *part["m"])
        if part["alpha"] != 1:
            out += struct.pack("<Bf", 10, part["alpha"])
        if part["kind"] == "group":
            out += key_entries(part["children"]) + b"\x63"
    return out


def pre_order(parts):
    for part in parts:
        yield part
        if part["kind"] == "group":
            yield from pre_order(part["children"])


def update_entry(changes):
    """changes: {code: value} for codes 10 (alpha) and 11-16 (a, b, c, d, x, y)."""
    return b"".join(struct.pack("<Bf", code, changes[code]) for code in sorted(changes)) + b"\x09"


def record(name, rate, frames):
    """frames: ("key", parts) or ("update", [changes per part])."""
    data = b""
    index = b""
    for kind, body in frames:
        index += struct.pack("<i", len(data))
        if kind == "key":
            data += b"\x00" + key_entries(body) + b"\x62"
        else:
            data += b"\x01" + b"".join(update_entry(changes) for changes in body)
    return text8(name) + struct.pack("<BH", rate, len(index)) + index + struct.pack("<i", len(data)) + data


def shown_trees(frames):
    """The tree after each frame, as the player's decoder builds it."""
    trees = []
    tree = []
    key_places = []
    for kind, body in frames:
        if kind == "key":
            tree = [dict(part) for part in pre_order(body)]
            depth_of = {}
            for part, depth in walk_depths(body, 0):
                depth_of[id(part)] = depth
            for shown, part in zip(tree, pre_order(body)):
                shown["depth"] = depth_of[id(part)]
                shown["m"] = [f32(v) for v in part["m"]]
                shown["alpha"] = f32(part["alpha"])
            key_places = [(p["m"][4], p["m"][5]) for p in tree]
        else:
            for part, changes, place in zip(tree, body, key_places):
                if not changes:
                    continue
                m = part["m"]
                for code in range(11, 15):
                    if code in changes:
                        m[code - 11] = f32(changes[code])
                m[4] = f32(changes[15]) if 15 in changes else (place[0] if part["kind"] == "image" else m[4])
                m[5] = f32(changes[16]) if 16 in changes else (place[1] if part["kind"] == "image" else m[5])
                if 10 in changes:
                    part["alpha"] = f32(changes[10])
        lines = []
        for part in tree:
            m = list(part["m"])
            if part["kind"] == "image":
                px, py = IMAGES[part["name"]][:2]
                m[4] -= m[0] * px + m[2] * py
                m[5] -= m[1] * px + m[3] * py
            lines.append("%d %s %s %s %.6f" % (part["depth"], part["kind"], part.get("name", "-"), " ".join("%.6f" % v for v in m),
                                               part["alpha"]))
        trees.append(lines)
    return trees


def walk_depths(parts, depth):
    for part in parts:
        yield part, depth
        if part["kind"] == "group":
            yield from walk_depths(part["children"], depth + 1)


# Nested groups with opacity, rotated and scaled images; update frames that move, turn and fade parts,
# one of only 9 bytes, one giving an image only its alpha (its x goes back to the key frame's), then a
# key frame of another tree.
nested_key = [group([1, 0, 0, 1, 10, 20], [image("red", rotation(30, 2, 1, 5, 5)),
                                             group(rotation(-45, 0.5, 0.5, 30, 0), [image("blue", [1.5, 0, 0, 0.75, 1, 2], 0.25)],
                                                   0.8)], 0.5),
              image("green", [1, 0, 0, 1, 40, 8])]
nested = [("key", nested_key),
          ("update", [{15: 12.0}, {11: 1.5, 12: 0.5}, {}, {}, {}]),
          ("update", [{15: 12.0}, {11: 1.5, 12: 0.5, 10: 0.3}, {13: -0.2, 14: 0.9}, {10: 0.6, 15: 7.5}, {16: -3.0}]),
          ("update", [{}, {}, {}, {}, {}]),
          ("update", [{15: 12.0}, {}, {}, {10: 0.9}, {11: -1.0}]),
          ("key", [image("grey", rotation(90, 1, 1, 3, 4), 0.5), group([1, 0, 0, 1, 0, 0], [])]),
          ("update", [{10: 1.0, 16: 9.0}, {15: 2.0}])]
# A key frame that is only its end, and update frames of an empty tree.
empty = [("key", []), ("update", []), ("update", [])]
# Timelines for the queues: one image, key frames only, of the counts and rates the tests name.
def plain(count):
    return [("key", [image("red", [1, 0, 0, 1, k, 0])]) for k in range(count)]


animations = [("nested", 1, nested), ("empty", 1, empty), ("one", 1, plain(1)), ("a11r1", 1, plain(11)), ("a11r0", 0, plain(11)),
              ("a20r1", 1, plain(20)), ("a20r0", 0, plain(20)), ("a10r1", 1, plain(10))]

out_dir = sys.argv[1]
os.makedirs(os.path.join(out_dir, "pondwick_graphics_o"), exist_ok=True)
stream = b"".join(b"\x03" + record(name, rate, frames) for name, rate, frames in animations)
# A text record pads the stream to fast memory's least block.
if len(stream) < 1024:
    pad = 1024 - len(stream) - 2 - 3 - 4
    stream += b"\x02" + text8("pad") + struct.pack("<i", pad) + bytes(pad)
packer = zlib.compressobj(9, zlib.DEFLATED, -15)
collection = packer.compress(stream) + packer.flush()
with open(os.path.join(out_dir, "pondwick_graphics_o", "treetests.bsc"), "wb") as file:
    file.write(collection)
with open(os.path.join(out_dir, "treetests.txt"), "w") as file:
    for name, (px, py, width, height, colour) in IMAGES.items():
        file.write("image %s %d %d %d %d %06x\n" % (name, px, py, width, height, colour))
    for name, rate, frames in animations[:2]:
        for k, lines in enumerate(shown_trees(frames)):
            file.write("frame %s %d %d\n" % (name, k, len(lines)))
            file.writelines(line + "\n" for line in lines)
