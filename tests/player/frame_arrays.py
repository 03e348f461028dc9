"""Pictures as numpy arrays, and how many of their pixels differ when edges may fall a pixel apart."""
import numpy as np

from frame_pictures import read_rgb_all


def read_arrays(paths):
    """The pictures at PATHS, in order, each a height x width x 3 array of ints (its colours as stored,
    alpha off), read through one convert run."""
    return [np.frombuffer(rgb, dtype=np.uint8).reshape(height, width, 3).astype(int)
            for width, height, rgb in read_rgb_all(paths, drop_alpha=True)]


def differing_pixels(got, want, tolerance):
    """How many pixels of GOT have no pixel of WANT (of the same size) within one pixel of them that
    lies within TOLERANCE of them in every channel."""
    height, width = want.shape[:2]
    padded = np.pad(want, ((1, 1), (1, 1), (0, 0)), mode="edge")
    nearest = np.min([np.abs(padded[dy:dy + height, dx:dx + width] - got).max(axis=2)
                      for dy in range(3) for dx in range(3)], axis=0)
    return int((nearest > tolerance).sum())
