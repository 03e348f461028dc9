#!/usr/bin/env python3
# Runs assetgen twice on the manifests given and reads every file back with tools of its own: python3's
# zlib (raw DEFLATE, wbits -15) and struct, pngcheck for the pictures, mpg123 for the sounds. Prints
# what it finds, one line per file or record, for the expected output beside it; the second run must
# make the same bytes.
import os, struct, subprocess, sys, tempfile, zlib

assetgen, manifest = sys.argv[1], sys.argv[2]


def generate(folder):
    listing = os.path.join(folder, "made.list")
    subprocess.run([assetgen, "--out", folder, "--list", listing, manifest], check=True)
    with open(listing) as file:
        return file.read().split()


def walk_collection(stream):
    """The records of an image collection: (tag, name, body offset, fields), then the stop reason."""
    at, records = 0, []
    while at < len(stream):
        tag, length = stream[at], stream[at + 1]
        name = stream[at + 2:at + 2 + length].decode("latin-1")
        body = at + 2 + length
        if tag in (1, 2):
            (size,) = struct.unpack_from("<i", stream, body)
            records.append((tag, name, body, {"length": size, "head": stream[body + 4:body + 8]}))
            at = body + 4 + size
        elif tag == 3:
            rate, index = struct.unpack_from("<BH", stream, body)
            frames = struct.unpack_from("<%di" % (index // 4), stream, body + 3)
            (data,) = struct.unpack_from("<i", stream, body + 3 + index)
            records.append((tag, name, body, {"rate": rate, "frames": len(frames), "offsets": list(frames),
                                              "data": data, "head": body + 7 + index}))
            at = body + 7 + index + data
        else:
            raise SystemExit("unknown tag %d at %d" % (tag, at))
    return records


def pngcheck(path):
    done = subprocess.run(["pngcheck", path], stdout=subprocess.PIPE, text=True)
    return done.stdout.strip().replace(path, os.path.basename(path))


def mp3_samples(data):
    """Decoded samples of MP3 bytes, by mpg123 (mono 16-bit raw)."""
    with tempfile.NamedTemporaryFile(suffix=".mp3") as mp3:
        mp3.write(data)
        mp3.flush()
        done = subprocess.run(["mpg123", "-q", "-s", mp3.name], stdout=subprocess.PIPE, check=True)
    return struct.unpack("<%dh" % (len(done.stdout) // 2), done.stdout)


with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
    made = generate(first)
    again = generate(second)
    for path in made:
        same = open(os.path.join(first, path), "rb").read() == open(os.path.join(second, path), "rb").read()
        print("made", path, "same bytes twice" if same and made == again else "DIFFERS")
    for path in made:
        data = open(os.path.join(first, path), "rb").read()
        if path.endswith(".bsc"):
            stream = data if path.endswith("2.bsc") else zlib.decompress(data, -15)
            print(path, "stream", len(stream), "bytes", "stored" if stream is data else "deflated")
            for tag, name, body, fields in walk_collection(stream):
                print("  record", tag, repr(name), "body", body, fields)
                if tag == 1:
                    with tempfile.TemporaryDirectory() as pictures:
                        png = os.path.join(pictures, "record.png")
                        open(png, "wb").write(stream[body + 4:body + 4 + fields["length"]])
                        print("   ", pngcheck(png))
        elif path.endswith(".bso"):
            print(path, len(data), "bytes; first record", data[:14].hex(" "))
            at = 0
            while at < len(data):
                (length,) = struct.unpack_from(">H", data, at + 1)
                name = data[at + 3:at + 3 + length].decode("utf-8")
                (size,) = struct.unpack_from(">i", data, at + 3 + length)
                sound = data[at + 7 + length:at + 7 + length + size]
                if sound.startswith(b"\xff\xfb"):
                    samples = mp3_samples(sound)
                    print("  sound", data[at], repr(name), size, "bytes,", len(samples), "samples, peak", max(map(abs, samples)))
                else:
                    print("  sound", data[at], repr(name), size, "bytes", sound)
                at += 7 + length + size
        elif path.endswith(".bin") and "menu" not in path:
            file = zlib.decompress(data, -15)
            length = file[0]
            print(path, "name", repr(file[1:1 + length].decode("latin-1")), "record body", file[1 + length:].hex()[:24])
        elif path.endswith("menu.bin"):
            print(path, len(data), "bytes; sheet pixels (ARGB)", data[:4].hex(), data[16777212:16777216].hex(),
                  data[16777216:16777220].hex(), data[-4:].hex(),
                  "uniform" if data[:16777216] == data[:4] * 4194304 and data[16777216:] == data[16777216:16777220] * 4194304 else "mixed")
        elif path.endswith(".png"):
            print(pngcheck(os.path.join(first, path)))
        elif path.endswith(".obb"):
            print(path, len(data), "bytes; first entry", data[:10].hex(" "))
            at = 0
            while at < len(data):
                (length,) = struct.unpack_from("<H", data, at)
                name = data[at + 2:at + 2 + length].decode("utf-8")
                (size,) = struct.unpack_from("<I", data, at + 2 + length)
                body = data[at + 6 + length:at + 6 + length + size]
                whole = open(os.path.join(first, name), "rb").read() == body
                print("  entry", repr(name), "at", at + 6 + length, "size", size, "the file's bytes" if whole else "DIFFERS")
                at += 6 + length + size

# Bad manifests: one line naming the manifest, the entry's JSON path and what is wrong; status 1, no file.
BAD = ['{"collections": [{"name": "a", "images": [{"name": "x", "colour": "FF0000"}]}]}',
       '{"menu": {"sheets": [{"color": "12345"}, {"color": "000000"}]}}',
       '{"expansions": [{"name": "p", "files": ["missing.bsc"]}]}',
       '{"animations": [{"name": "a", "frames": 20000}]}',
       '{"animations": [{"name": "%s", "frames": 2}]}' % ("n" * 256),
       '{"animations": [{"name": "\u017e\u00e1ba", "frames": 2}]}',
       '{"animations": [{"name": "a", "frames": 2, "parts": [{"group": [{"image": "\u00e1\u4e00"}]}]}]}',
       '{"animations": [{"name": "a", "frames": 2, "frameBytes": 4, "parts": []}]}',
       '{"animations": [{"name": "a", "frames": 2, "parts": [{"image": "x", "group": []}]}]}',
       '{"collections": [']
with tempfile.TemporaryDirectory() as folder:
    for text in BAD:
        path = os.path.join(folder, "bad.json")
        open(path, "w").write(text)
        done = subprocess.run([assetgen, "--out", os.path.join(folder, "out"), path], stderr=subprocess.PIPE, text=True)
        print("bad manifest: status", done.returncode, done.stderr.strip().replace(folder + "/", ""),
              "files:", os.listdir(os.path.join(folder, "out")) if os.path.exists(os.path.join(folder, "out")) else [])
