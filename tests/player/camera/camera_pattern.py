# Draws frames of the synthetic cameras' test pattern with Pillow, as raw RGB frames one after another:
# camera_pattern.py WIDTH HEIGHT FRAMES OUT [FIRST] (frames FIRST to FIRST + FRAMES - 1; FIRST is 0 by default). Four coloured quarters under a white square of side
# min(w, h) / 4 that moves right by max(1, w / 32) pixels a frame, starting over at the left.
import sys

from PIL import Image, ImageDraw

width, height, frames = map(int, sys.argv[1:4])
first = int(sys.argv[5]) if len(sys.argv) > 5 else 0
with open(sys.argv[4], "wb") as out:
    for frame in range(first, first + frames):
        image = Image.new("RGB", (width, height))
        draw = ImageDraw.Draw(image)
        draw.rectangle([0, 0, width // 2 - 1, height // 2 - 1], fill=(0xC8, 0x28, 0x28))
        draw.rectangle([width // 2, 0, width - 1, height // 2 - 1], fill=(0x28, 0xC8, 0x28))
        draw.rectangle([0, height // 2, width // 2 - 1, height - 1], fill=(0x28, 0x28, 0xC8))
        draw.rectangle([width // 2, height // 2, width - 1, height - 1], fill=(0xC8, 0xC8, 0x28))
        side = max(min(width, height) // 4, 1)
        left = frame * max(width // 32, 1) % max(width - side + 1, 1)
        top = (height - side) // 2
        draw.rectangle([left, top, left + side - 1, top + side - 1], fill=(255, 255, 255))
        out.write(image.tobytes())
