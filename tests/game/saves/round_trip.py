#!/usr/bin/env python3
# Runs the player's command twice on one storage. The first run saves random sections and traces
# them as JSON: this reader of the save format (records joined by ";", key and value split at ":")
# must find the same maps in the slot files, every value as the script's text of it. Then this
# writer puts random sections of its own into the slots, and the second run must read them back,
# every value as a string. Prints one line per section and direction, and the runs' other lines.
import json, os, random, subprocess, sys

SLOTS = {"lvl": "level", "ach": "achi", "cur": "autosave"}


def script_text(value):
    if value is True: return "true"
    if value is False: return "false"
    if isinstance(value, float) and value.is_integer(): return str(int(value))
    return str(value)


def read_section(text):
    section = {}
    for record in text.split(";"):
        if record == "": continue
        pieces = record.split(":")
        section[pieces[0]] = pieces[1] if len(pieces) > 1 else None
    return section


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = done.stdout.splitlines()
    return done.returncode, lines


status, lines = run(sys.argv[1:])
storage = None
for line in lines:
    if line.startswith("storage "):
        storage = line[len("storage "):]
    elif not line.startswith("saved "):
        print(line)
saved = {line.split(" ", 2)[1]: json.loads(line.split(" ", 2)[2]) for line in lines if line.startswith("saved ")}
for section, slot in SLOTS.items():
    with open(os.path.join(storage, "Pondwick", slot + ".sav"), "rb") as file:
        data = file.read()
    found = read_section(data.decode("utf-8"))
    expected = {key: script_text(value) for key, value in saved[section].items()}
    print("script to python", section, "same" if found == expected else "differs: %r %r" % (found, expected),
          len(expected), "keys", "bom" if data.startswith(b"\xef\xbb\xbf") else "no bom")

generator = random.Random(118)
written = {}
for section, slot in SLOTS.items():
    keys = ["%s%d" % (generator.choice(["state", "ach", "", "x_"]), generator.randrange(100)) for _ in range(generator.randrange(1, 60))]
    values = [generator.choice(["1", "0", "-3", "2.5", "true", "žluť", "雪", "", "a b"]) for _ in keys]
    section_map = dict(zip(keys, values))
    written[section] = section_map
    text = ";".join("%s:%s" % item for item in section_map.items())
    with open(os.path.join(storage, "Pondwick", slot + ".sav"), "wb") as file:
        file.write(text.encode("utf-8"))
status2, lines = run(sys.argv[1:])
for line in lines:
    words = line.split(" ", 2)
    if words[0] == "loaded":
        found = json.loads(words[2])
        print("python to script", words[1], "same" if found == written[words[1]] else "differs: %r %r" % (found, written[words[1]]),
              len(found), "keys")
    else:
        print(line)
sys.exit(status or status2)
