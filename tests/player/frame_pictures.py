"""Reads pictures (the frames the player writes, and others) as 8-bit RGB through ImageMagick."""
import re
import subprocess


def frame_path(work, index):
    """The picture of frame INDEX in the folder WORK the player wrote its frames into."""
    return "%s/frame-%06d.png" % (work, index)


def read_rgb(path, drop_alpha=False):
    """(width, height, rows of RGB bytes) of the picture at PATH; with drop_alpha its alpha channel
    is switched off first, so that the colours are read as stored rather than over a background."""
    command = ["convert", path] + (["-alpha", "off"] if drop_alpha else []) + ["-depth", "8", "ppm:-"]
    ppm = subprocess.run(command, capture_output=True, check=True).stdout
    # A binary PPM: "P6", width, height, 255, one whitespace byte, then the RGB rows (whose first
    # bytes may themselves be whitespace values, so the header is parsed rather than split off).
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    if header is None:
        raise ValueError("%s: not an 8-bit binary PPM from convert" % path)
    return int(header.group(1)), int(header.group(2)), ppm[header.end():]
