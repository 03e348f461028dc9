#!/usr/bin/python3
# Plays one scripted game run and checks it: the game's program (or any player command after "--")
# runs headless on fresh private storage with the launch argument --console-echo, reading its input
# from standard input (--input -).
#   play.py PLAY_DIR NAME --storage STORE_NAME -- PROGRAM [ARGS...]
# PLAY_DIR/NAME.in     input lines; "F tap X Y" taps at (X, Y) in design units (the device's screen,
#                      1024x768 unless NAME.env sets LUMIO_DEVICE_SCREEN), scaled to the run's --size;
#                      other lines go to the player as they are
# PLAY_DIR/NAME.switches  one line of player switches (--frames N, --size WxH, ...)
# PLAY_DIR/NAME.env       environment settings of the run, NAME=VALUE a line (the device profile)
# PLAY_DIR/NAME.slots/    save slots copied into Pondwick/ of the storage before the run
# PLAY_DIR/NAME.bundle    files of the program's bundle to damage, "PATH empty|missing|cut N|size N" a
#                         line (cut keeps the first N bytes, size pads with zeros to N): the program then
#                         plays its movie from a private copy of its folder (hard links) changed so
# PLAY_DIR/NAME.expect    what must happen, one check a line, in order for the console lines:
#     TEXT                          a console line (the lines in the order given, others between)
#     file PATH has TEXT            a file of the storage (Pondwick/level.sav) holds TEXT; "has once TEXT":
#                                   exactly once (PATH may leave the storage folder: ../Achievements.txt)
#     frame F region X Y W H mean R G B [within T]   the mean colour of a region of frame F (pixels)
#     exit N                        the program's exit status (0 unless given)
#     allow TEXT                    a console line that may come or not (an "ERROR" line, say, of a next
#                                   level whose packs are not there yet)
# Any console line beginning "ERROR" that the expectations do not name fails the run. Prints each failed
# check and the wall time.
import os, re, shutil, subprocess, sys, tempfile, time

DESIGN = (1024, 768)


def fail(message):
    print("FAILED:", message)
    return 1


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as file:
        return [line.rstrip("\n") for line in file if line.strip() and not line.startswith("#")]


def script(lines, design, size):
    """The input lines for the player: taps scaled from design units to the screen, as touches."""
    scale_x, scale_y = size[0] / design[0], size[1] / design[1]
    out = []
    for line in lines:
        words = line.split()
        if len(words) == 4 and words[1] == "tap":
            frame, x, y = int(words[0]), float(words[2]) * scale_x, float(words[3]) * scale_y
            out.append("%d touch 1 begin %g %g" % (frame, x, y))
            out.append("%d touch 1 end %g %g" % (frame + 1, x, y))
        else:
            out.append(line)
    return "".join(line + "\n" for line in out)


def region_mean(png, x, y, width, height):
    """The mean RGB of a region, by ImageMagick's raw pixels."""
    raw = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-depth", "8", "rgb:-"],
                         stdout=subprocess.PIPE, check=True).stdout
    count = len(raw) // 3
    return [sum(raw[channel::3]) / count for channel in range(3)]


def settings(path):
    """NAME=VALUE lines as a dictionary."""
    return dict(line.split("=", 1) for line in read_lines(path))


def damaged_bundle(program, changes, into):
    """A copy of the program's folder in hard links (its build folders left out) with the changes made;
    the path of the program's movie in it."""
    source = os.path.dirname(os.path.abspath(program))
    skipped = lambda folder, names: [n for n in names if n == "CMakeFiles" or n.endswith("_chunks")]
    shutil.copytree(source, into, copy_function=os.link, ignore=skipped, symlinks=True)
    for change in changes:
        path, what, *value = change.split()
        target = os.path.join(into, path)
        held = open(target, "rb").read() if os.path.exists(target) else b""
        if os.path.exists(target):
            os.unlink(target)  # never write through a link into the program's own folder
        if what == "missing":
            continue
        made = {"empty": lambda: b"", "cut": lambda: held[:int(value[0])],
                "size": lambda: held[:int(value[0])].ljust(int(value[0]), b"\0")}[what]()
        with open(target, "wb") as file:
            file.write(made)
    return os.path.join(into, os.path.basename(program) + ".lmv")


def main(arguments):
    split = arguments.index("--")
    options, command = arguments[:split], arguments[split + 1:]
    play_dir, name = options[0], options[1]
    storage_name = options[options.index("--storage") + 1]
    base = os.path.join(play_dir, name)
    switches = (read_lines(base + ".switches") or [""])[0].split()
    environment_settings = settings(base + ".env")
    design = DESIGN
    if "LUMIO_DEVICE_SCREEN" in environment_settings:
        design = tuple(int(v) for v in environment_settings["LUMIO_DEVICE_SCREEN"].split("x"))
    size = design
    if "--size" in switches:
        size = tuple(int(v) for v in switches[switches.index("--size") + 1].split("x"))
    expect = read_lines(base + ".expect")
    frames = sorted({int(line.split()[1]) for line in expect if line.startswith("frame ")})
    with tempfile.TemporaryDirectory() as private:
        environment = dict(os.environ)
        environment.update(environment_settings)
        for variable, folder in (("HOME", "home"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
            environment[variable] = os.path.join(private, folder)
            os.makedirs(environment[variable])
        storage = os.path.join(private, "data", storage_name, "Local Store")
        if os.path.isdir(base + ".slots"):
            shutil.copytree(base + ".slots", os.path.join(storage, "Pondwick"))
        pictures = os.path.join(private, "png")
        run = command[:1] + ["--headless"] + switches + ["--input", "-"]
        if frames:
            run += ["--png", pictures, "--png-at", ",".join(map(str, frames))]
        movie = command[1:]
        changes = read_lines(base + ".bundle")
        if changes:
            movie = [damaged_bundle(command[0], changes, os.path.join(private, "bundle"))]
        run += movie + ["--", "--console-echo"]
        started = time.monotonic()
        done = subprocess.run(run, input=script(read_lines(base + ".in"), design, size), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, env=environment)
        print("wall time %.2f s" % (time.monotonic() - started))
        lines = done.stdout.splitlines()
        failures = 0
        allowed = [check[6:] for check in expect if check.startswith("allow ")]
        for line in lines:
            if line.startswith("ERROR") and line not in expect and line not in allowed:
                failures += fail("an error line: " + line)
        at = 0
        status = 0
        for check in expect:
            words = check.split()
            if words[0] == "allow":
                continue
            if words[0] == "exit" and len(words) == 2:
                status = int(words[1])
            elif words[0] == "file" and " has " in check:
                path, text = check[5:].split(" has ", 1)
                once = text.startswith("once ")
                text = text[5:] if once else text
                found = os.path.join(storage, path)
                held = open(found, encoding="utf-8").read() if os.path.exists(found) else None
                if held is None or text not in held or (once and held.count(text) != 1):
                    failures += fail("%s holds %r, not %s%r" % (path, held, "once " if once else "", text))
            elif words[0] == "frame" and words[2] == "region":
                frame, x, y, width, height = map(int, [words[1]] + words[3:7])
                want = list(map(float, words[8:11]))
                within = float(words[12]) if len(words) > 12 else 3
                png = os.path.join(pictures, "frame-%06d.png" % frame)
                if not os.path.exists(png):
                    failures += fail("frame %d was not drawn" % frame)
                    continue
                mean = region_mean(png, x, y, width, height)
                if any(abs(m - w) > within for m, w in zip(mean, want)):
                    failures += fail("frame %d region mean %s, not %s" % (frame, [round(m, 1) for m in mean], want))
            else:
                while at < len(lines) and lines[at] != check:
                    at += 1
                if at == len(lines):
                    failures += fail("no console line %r in order" % check)
                    at = 0
                else:
                    at += 1
        if done.returncode != status:
            failures += fail("exit status %d, not %d" % (done.returncode, status))
        if failures:
            print("--- the run's output:")
            print(done.stdout)
        return 1 if failures else 0


sys.exit(main(sys.argv[1:]))
