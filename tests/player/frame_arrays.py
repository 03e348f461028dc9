"""Pictures as numpy arrays, and how many of their pixels differ when edges may fall a pixel apart."""
import numpy as np

from frame_pictures import read_rgb_all


def read_arrays(paths):
    """The pictures at PATHS, in order, each a height x width x 3 array of ints (its colours as stored,
    alpha off), read through one convert run."""
    return [np.frombuffer(rgb, dtype=np.uint8).reshape(height, width, 3).astype(int)
            for width, height, rgb in read_rgb_all(paths, drop_alpha=True)]


def differing_pixels(got, want, tolerance, blends=False):
    """How many pixels of GOT have no pixel of WANT (of the same size) within one pixel of them that
    lies within TOLERANCE of them in every channel. With BLENDS, a pixel of GOT also matches when each
    of its channels lies within TOLERANCE of the range of that channel over those nine pixels of WANT,
    as a smoothed picture's pixel on an edge mixes the colours on both sides."""
    height, width = want.shape[:2]
    padded = np.pad(want, ((1, 1), (1, 1), (0, 0)), mode="edge")
    around = [padded[dy:dy + height, dx:dx + width] for dy in range(3) for dx in range(3)]
    nearest = np.min([np.abs(pixels - got).max(axis=2) for pixels in around], axis=0)
    off = nearest > tolerance
    if blends:
        low, high = np.min(around, axis=0), np.max(around, axis=0)
        off &= ((got < low - tolerance) | (got > high + tolerance)).any(axis=2)
    return int(off.sum())
