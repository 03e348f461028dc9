#!/usr/bin/python3
"""Counts a scene graph movie's draw calls on the GL side and compares them with the painter's.

Usage: count_draw_calls.py PLAYER [PLAYER OPTIONS...] MOVIE

Runs the player (on the GPU, ten frames at 64x64, each written as a picture) under `apitrace trace --api egl`, reads the trace with
`apitrace dump` and splits it into frames at each glReadPixels (the host reads back every frame a picture is written of). The player's own compositing draws into
the framebuffers it already draws into before the movie has a context (the first frame); every other
glDrawElements is the movie's Stage3D. The movie traces "frame N draws D" (painter.drawCount) for each
frame it draws: the frames with Stage3D draws must give the same counts in the same order.
"""
import re
import subprocess
import sys
import tempfile


def stage3d_draws_per_frame(dump):
    bound = 0
    frames = [{}]
    for line in dump.splitlines():
        binding = re.search(r"glBindFramebuffer\(target = GL_(?:DRAW_)?FRAMEBUFFER, framebuffer = (\d+)\)", line)
        if binding:
            bound = int(binding.group(1))
        elif "glDrawElements(" in line:
            frames[-1][bound] = frames[-1].get(bound, 0) + 1
        elif "glReadPixels(" in line:
            frames.append({})
    compositor = set(frames[0])
    counts = [sum(n for fb, n in frame.items() if fb not in compositor) for frame in frames]
    return [n for n in counts if n]


def main():
    with tempfile.TemporaryDirectory() as scratch:
        command = sys.argv[1:-1] + ["--render", "direct", "--frames", "10", "--size", "64x64", "--png", scratch + "/frames"] + sys.argv[-1:]
        trace_file = scratch + "/run.trace"
        run = subprocess.run(["apitrace", "trace", "--api", "egl", "-o", trace_file] + command,
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("the traced run failed:\n" + run.stdout + run.stderr)
        dump = subprocess.run(["apitrace", "dump", trace_file], capture_output=True, text=True).stdout
    painter = [int(m.group(1)) for m in re.finditer(r"^frame \d+ draws (\d+)$", run.stdout, re.M)]
    traced = stage3d_draws_per_frame(dump)
    print("painter.drawCount per frame:", painter)
    print("glDrawElements per frame:   ", traced)
    if not painter or painter != traced:
        sys.exit("the two counts differ")


if __name__ == "__main__":
    main()
