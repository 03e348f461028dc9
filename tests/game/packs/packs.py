#!/usr/bin/python3
# Runs a packs test's player command (the wrapper of tests/game/packs/) over packs written beside its
# movie: assetgen's from packs.json, and damaged ones made here byte by byte. The script traces what
# the game's readers found ("index COLLECTION ..." and "sound NAME ...") and what the developer tools
# wrote; this walk of the same files with zlib (raw DEFLATE) and struct must agree, and says so in one
# line per collection. Error lines keep their first line only (stack traces differ between the
# interpreted and the compiled runs). The levels test's sound (a sox tone encoded by lame) is written
# with --wav and measured with numpy, one line per second against the sound manager's steps.
import glob, os, struct, subprocess, sys, tempfile, zlib

command = sys.argv[1:]
movie_dir = os.path.dirname(os.path.abspath(command[-1]))
here = os.path.dirname(os.path.abspath(__file__))
build = movie_dir
while not os.path.exists(os.path.join(build, "tools", "assetgen", "assetgen")):
    build = os.path.dirname(build)
graphics = os.path.join(movie_dir, "pondwick_graphics_o")
sounds = os.path.join(movie_dir, "pondwick_sound_data")
assetgen = os.path.join(build, "tools", "assetgen", "assetgen")


def put(path, data):
    """Writes the file whole under a temporary name, as the tests of this folder share their packs."""
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with tempfile.NamedTemporaryFile(dir=os.path.dirname(path), delete=False) as file:
        file.write(data)
    os.replace(file.name, path)


subprocess.run([assetgen, "--out", movie_dir, os.path.join(here, "packs.json")], check=True)
# A tone made by sox and encoded by lame, packed as the collection "s80_tones".
tones = os.path.join(movie_dir, "tones")
os.makedirs(tones, exist_ok=True)
with tempfile.TemporaryDirectory() as scratch:
    subprocess.run(["sox", "-n", "-r", "44100", "-b", "16", "-c", "1", os.path.join(scratch, "tone.wav"), "synth", "2", "sine", "440",
                    "gain", "-6"], check=True)
    subprocess.run(["lame", "--quiet", "-b", "128", os.path.join(scratch, "tone.wav"), os.path.join(scratch, "tone.mp3")], check=True)
    put(os.path.join(tones, "tone.mp3"), open(os.path.join(scratch, "tone.mp3"), "rb").read())
put(os.path.join(tones, "tones.json"), b'{"soundCollections": [{"name": "s80_tones", "sounds": [{"name": "tone", "file": "tone.mp3"}]}]}')
subprocess.run([assetgen, "--out", movie_dir, os.path.join(tones, "tones.json")], check=True)
# The levels test's sound, written by the player.
wav = None
if os.path.basename(command[-1]) == "levels.lmv":
    wav = os.path.join(tones, "levels.wav")
    command = command[:-1] + ["--wav", wav, command[-1]]


def record(tag, name, body):
    return bytes([tag, len(name)]) + name + body


def sized(data, extra=0):
    return struct.pack("<i", len(data) + extra) + data


def animation(rate, offsets, data):
    return struct.pack("<BH", rate, 4 * len(offsets)) + struct.pack("<%di" % len(offsets), *offsets) + sized(data)


def padded(stream, least=1024):
    """The stream and a zero-filled text record that makes it `least` bytes long."""
    return stream + record(2, b"pad", sized(bytes(least - len(stream) - 9)))


def deflated(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


# Damaged and edge-case collections, deflated as the game's zipped ones are.
COLLECTIONS = {
    "short": record(2, b"t", sized(b"\xef\xbb\xbfhi")),
    "exact": padded(record(3, b"a", animation(9, [0, 50], bytes(100)))),
    "twice": padded(record(3, b"same", animation(1, [0], bytes(8))) + record(3, b"same", animation(2, [0, 4, 8], bytes(12)))),
    "empty_name": padded(record(1, b"", sized(bytes(10)))),
    "tag4": b"\x04" + bytes(1023),
    "truncated": record(2, b"first", sized(b"abc")) + record(1, b"last", struct.pack("<i", 5000)) + bytes(1100),
    # A length that takes the walk back before its record, and one that leaves it where the record began.
    "negative": padded(record(2, b"first", sized(b"abc")) + record(2, b"back", struct.pack("<i", -20))),
    "stuck": padded(record(3, b"first", animation(1, [0], bytes(4))) + record(1, b"still", struct.pack("<i", -11))),
    # A negative frame-data length that still ends the record after its start: its frames would lie
    # past the record's end.
    "back_frames": padded(record(3, b"first", animation(1, [0], bytes(4))) + record(3, b"back", animation(1, [0], b"")[:-4] + struct.pack("<i", -3))),
}
SOUNDS = {
    "s90_tag2": b"".join(b"\x03" + struct.pack(">H", len(n)) + n + struct.pack(">i", 3) + b"xyz" for n in (b"90a", b"90b")) + b"\x02rest",
    "s91_truncated": b"\x03\x00\x0391a" + struct.pack(">i", 3) + b"xyz" + b"\x03\x00\x0391b" + struct.pack(">i", 99) + b"xy",
    "s92_negative": b"\x03\x00\x0392a" + struct.pack(">i", -5) + bytes(20),
    "s93_empty": b"",
}
for name, stream in COLLECTIONS.items():
    put(os.path.join(graphics, name + ".bsc"), deflated(stream))
for name, stream in SOUNDS.items():
    put(os.path.join(sounds, name + ".bso"), stream)
# An animation file that does not inflate.
put(os.path.join(graphics, "broken.bin"), b"\xff\xfe\xfd")


class Past(Exception):
    pass


def walk_index(stream):
    """The body offsets by name, and the rate, frame count and data offset of each animation, that the
    game's walk finds in a record stream (nothing when the stream is too short to be installed)."""
    assets, animations, at = {}, {}, 0
    if len(stream) < 1024:
        return assets, animations
    def u(at, size, form):
        if at < 0 or at + size > len(stream):
            raise Past()
        return struct.unpack_from(form, stream, at)[0]
    try:
        while at != len(stream):
            start = at
            tag = u(at, 1, "<B")
            at += 1
            length = u(at, 1, "<B")
            name = "".join(chr(u(at + 1 + i, 1, "<B")) for i in range(length))
            at += 1 + length
            if tag in (1, 2):
                assets[name] = at
                size = u(at, 4, "<i")
                length, following = size, at + size + 4
            elif tag == 3:
                assets[name] = at
                rate = u(at, 1, "<B")
                frames = u(at + 1, 2, "<H") >> 2
                at += 1 + frames * 4 + 2
                data = u(at, 4, "<i")
                animations[name] = (rate, frames, at + 4)
                length, following = data, at + 4 + data
            else:
                break
            if length < 0 or following <= start or following > len(stream):
                raise Past()
            at = following
    except Past:
        pass
    return assets, animations


def walk(stream):
    """The index lines the game must trace for a record stream, as its walk fills the dictionaries."""
    assets, animations = walk_index(stream)
    lines = []
    for name in sorted(assets):
        line = "%r %d" % (name, assets[name])
        if name in animations:
            line += " rate %d frames %d head %d" % animations[name]
        lines.append(line)
    return lines


def collection_stream(name):
    """A collection's record stream: "NAME.bsc" deflated, or "NAME2.bsc" stored."""
    graphics = os.path.join(packs_folder, "pondwick_graphics_o")
    zipped = os.path.join(graphics, name + ".bsc")
    if os.path.exists(zipped):
        return zlib.decompress(open(zipped, "rb").read(), -15)
    stored = os.path.join(graphics, name + "2.bsc")
    return open(stored, "rb").read() if os.path.exists(stored) else b""


# What each second of the levels test should sound like, left and right, against the first second:
# full volume, half, half panned left (a pan p scales the left side by sqrt(1 - p) and the right by
# sqrt(1 + p)), paused, resumed centred at the stored half volume, faded out over half a second (the
# second's end silent), a menu effect at full volume.
EXPECTED_LEVELS = [(1, 1), (0.5, 0.5), (0.5 * 2 ** 0.5, 0), (0, 0), (0.5, 0.5), (None, None), (1, 1)]


def print_levels(path):
    import numpy, wave
    with wave.open(path) as sound:
        rate = sound.getframerate()
        samples = numpy.frombuffer(sound.readframes(sound.getnframes()), dtype="<i2").reshape(-1, 2) / 32768.0
    def rms(second, start=0.3, end=0.8):
        window = samples[int((second + start) * rate):int((second + end) * rate)]
        return numpy.sqrt((window ** 2).mean(axis=0))
    full = rms(0)
    for second, expected in enumerate(EXPECTED_LEVELS):
        found = rms(second) / full
        if expected[0] is None:
            found, expected = rms(second, 0.7, 0.95) / full, (0, 0)
        good = all(abs(f - e) < 0.05 for f, e in zip(found, expected))
        print("levels second %d: left %.2f right %.2f" % (second, found[0], found[1]), "as expected" if good else "EXPECTED %r" % (expected,))


def png_pixel(data, x, y):
    """WIDTHxHEIGHT and the ARGB of pixel (x, y) of an 8-bit RGBA PNG whose rows are unfiltered."""
    at, pixels = 8, b""
    while at < len(data):
        (length,) = struct.unpack_from(">I", data, at)
        kind = data[at + 4:at + 8]
        if kind == b"IHDR":
            width, height = struct.unpack_from(">II", data, at + 8)
        elif kind == b"IDAT":
            pixels += data[at + 8:at + 8 + length]
        at += 12 + length
    rows = zlib.decompress(pixels)
    start = y * (1 + 4 * width) + 1 + 4 * x
    r, g, b, a = rows[start:start + 4]
    return "%dx%d %x" % (width, height, (a << 24) | (r << 16) | (g << 8) | b)


def sound_lengths_of(path):
    data, at, lengths = open(path, "rb").read(), 0, {}
    while at < len(data) and data[at] == 3:
        (size,) = struct.unpack_from(">H", data, at + 1)
        name = data[at + 3:at + 3 + size].decode("utf-8")
        (length,) = struct.unpack_from(">i", data, at + 3 + size)
        mp3 = data[at + 7 + size:at + 7 + size + length]
        lengths[name] = len(mp3) // 208 * 1152 * 1000 / 44100 if mp3.startswith(b"\xff\xfb") else 0
        at += 7 + size + length
    return lengths


sound_lengths = {}
for path in sorted(glob.glob(os.path.join(sounds, "*.bso"))):
    try:
        sound_lengths.update(sound_lengths_of(path))
    except struct.error:
        pass  # a damaged collection: the sounds before the damage count
done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
traced = {}
skipping = False
# The script says where its store reads packs from when it moves them out of the bundle.
packs_folder = movie_dir
for line in done.stdout.splitlines():
    if line.startswith("packs folder "):
        packs_folder = line[len("packs folder "):]
        line = "packs folder " + ("BUNDLE" if packs_folder == movie_dir else "STORAGE")
    if line.startswith("index "):
        words = line.split(" ", 2)
        traced.setdefault(words[1], []).append(words[2])
        continue
    if line.startswith("sound ") and " length " in line:
        # A sound's length in milliseconds: its MPEG frames of 1,152 samples at 44.1 kHz.
        name = line.split(" ")[1]
        print(line, "python:", sound_lengths.get(name, "no such sound"))
        continue
    if line.startswith("menu picture "):
        name = line.split(" ")[2]
        print(line, "python:", png_pixel(open(os.path.join(graphics, "_menu", name + ".png"), "rb").read(), 3, 2))
        continue
    if line.startswith("collection image "):
        collection, name = line.split(" ")[2:4]
        stream = collection_stream(collection)
        at = walk_index(stream)[0][name]
        (length,) = struct.unpack_from("<i", stream, at)
        print(line, "python:", png_pixel(stream[at + 4:at + 4 + length], 3, 2))
        continue
    if line.startswith("sheet "):
        sheet = int(line.split(" ")[1])
        with open(os.path.join(graphics, "menu.bin"), "rb") as file:
            file.seek(sheet * 2048 * 2048 * 4)
            first = file.read(4)
            file.seek((sheet + 1) * 2048 * 2048 * 4 - 4)
            last = file.read(4)
        print(line, "python:", first.hex().lstrip("0") or "0", last.hex().lstrip("0") or "0")
        continue
    if line.startswith("indexed "):
        # The end of one load's index: the walk of the same file must give the same lines.
        name = line.split(" ")[1]
        found = traced.pop(name, [])
        expected = walk(collection_stream(name))
        print(line, "python walk:", "same" if found == expected else "differs:\n  %r\n  %r" % (found, expected))
        continue
    if skipping and (line.startswith("\tat ") or line.startswith("    at ")):
        continue
    skipping = line.startswith("ERROR DataSaverBin ")
    print(line.replace(movie_dir, "BUNDLE").replace(os.environ.get("HOME", movie_dir), "HOME"))
written = os.path.join(os.environ.get("HOME", ""), "Documents", "written.obb")
if os.path.exists(written):
    data, at = open(written, "rb").read(), 0
    while at < len(data):
        (length,) = struct.unpack_from("<H", data, at)
        name = data[at + 2:at + 2 + length].decode("utf-8")
        (size,) = struct.unpack_from("<I", data, at + 2 + length)
        same = data[at + 6 + length:at + 6 + length + size] == open(os.path.join(movie_dir, name), "rb").read()
        print("written.obb python: entry", name, "at", at + 6 + length, "size", size, "the file's bytes" if same else "DIFFERS")
        at += 6 + length + size
if wav:
    print_levels(wav)
if done.returncode:
    print("[exit %d]" % done.returncode)
