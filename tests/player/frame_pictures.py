"""Reads pictures (the frames the player writes, and others) as 8-bit RGB through ImageMagick."""
import re
import subprocess


def frame_path(work, index):
    """The picture of frame INDEX in the folder WORK the player wrote its frames into."""
    return "%s/frame-%06d.png" % (work, index)


def read_rgb(path, drop_alpha=False):
    """(width, height, rows of RGB bytes) of the picture at PATH; with drop_alpha its alpha channel
    is switched off first, so that the colours are read as stored rather than over a background."""
    return read_rgb_all([path], drop_alpha)[0]


def read_rgb_all(paths, drop_alpha=False):
    """read_rgb of each of PATHS, in order, through one convert run (a run's start costs more than
    reading a small picture)."""
    command = ["convert", *paths] + (["-alpha", "off"] if drop_alpha else []) + ["-depth", "8", "ppm:-"]
    ppm = subprocess.run(command, capture_output=True, check=True).stdout
    pictures = []
    at = 0
    for path in paths:
        # A binary PPM: "P6", width, height, 255, one whitespace byte, then the RGB rows (whose first
        # bytes may themselves be whitespace values, so the header is parsed rather than split off);
        # the pictures of several paths follow one another.
        header = re.compile(rb"P6\s+(\d+)\s+(\d+)\s+255\s").match(ppm, at)
        if header is None:
            raise ValueError("%s: not an 8-bit binary PPM from convert" % path)
        width, height = int(header.group(1)), int(header.group(2))
        at = header.end() + 3 * width * height
        pictures.append((width, height, ppm[header.end():at]))
    if at != len(ppm):
        raise ValueError("convert wrote %d bytes past the pictures of %s" % (len(ppm) - at, " ".join(paths)))
    return pictures
