#!/usr/bin/python3
"""Makes the images loader_pixels loads, and the pixels an independent decoder reads from each.

Usage: make_loader_pixels.py OUT_DIR...   (run by the display area's fixtures.cmake at build time)

Encoders: Pillow (PNG of the colour types it writes, GIF), ImageMagick (PNG at 2, 4 and 16 bits and
Adam7), cjpeg (baseline and progressive JPEG) and JxrEncApp (JPEG XR, lossless and lossy). Decoders
of the reference pixels: Pillow for PNG and GIF (a GIF's first frame), djpeg for JPEG, JxrDecApp for
JPEG XR. The 16-bit samples are 8-bit ones times 257, so that every reduction to 8 bits gives them
back exactly. One GIF has its palette moved into a local colour table after a decoy global table, so
that only a decoder that takes the local table gets the reference colours.

Writes into each OUT_DIR the images and loader_pixels.txt, one line per image:
NAME FILE TOLERANCE WIDTH HEIGHT ALPHA P0,P1,...  (unpremultiplied 0xAARRGGBB words in hex, row by row).
TOLERANCE is the largest difference allowed in any colour channel of an opaque pixel (0: lossless).
ALPHA is 1 when the file can hold translucent pixels (an alpha channel, a PNG tRNS chunk, a GIF's
transparent index, as Pillow reads the file), else 0: the bitmap's transparent flag must say the same.
"""
import io
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 13, 11


def pattern(seed):
    """Gradients crossed with a few random blocks: every pixel differs from its neighbours."""
    rng = np.random.RandomState(seed)
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH]
    rgb = np.stack([x * 255 // (WIDTH - 1), y * 255 // (HEIGHT - 1), (x * 37 + y * 91) % 256], axis=2)
    noise = rng.randint(0, 256, (HEIGHT, WIDTH, 3))
    mask = rng.randint(0, 3, (HEIGHT, WIDTH, 1)) == 0
    return np.where(mask, noise, rgb).astype(np.uint8)


def alpha_plane(seed):
    """Opaque, clear and translucent pixels."""
    rng = np.random.RandomState(seed)
    return rng.choice([0, 255, 255, 128, 64, 200, 17], (HEIGHT, WIDTH)).astype(np.uint8)


def magick(tmp, source, name, *options):
    out = os.path.join(tmp, name)
    # No gamma, chromaticity or text chunks: the reference decoders ignore them.
    subprocess.check_call(['convert', source, '-define', 'png:exclude-chunks=all', *options, out])
    return out


def save(tmp, name, image, **options):
    out = os.path.join(tmp, name)
    image.save(out, **options)
    return out


def pillow_rgba(path, frame=0):
    image = Image.open(path)
    image.seek(frame)
    if image.mode in ('I', 'I;16', 'I;16B'):
        grey = (np.asarray(image, dtype=np.uint32) // 257).astype(np.uint8)
        return np.dstack([grey, grey, grey, np.full_like(grey, 255)])
    return np.asarray(image.convert('RGBA'))


def has_alpha(path):
    image = Image.open(path)
    return image.mode in ('RGBA', 'LA', 'PA') or 'transparency' in image.info


def ppm_rgba(data):
    image = Image.open(io.BytesIO(data))
    return np.asarray(image.convert('RGBA'))


def local_table_gif(tmp, name, image):
    """Pillow's GIF of the image, its global table moved to the image's local table and replaced by
    the table's colours inverted."""
    plain = save(tmp, 'plain_' + name, image, interlace=False, optimize=False)
    data = open(plain, 'rb').read()
    flags = data[10]
    assert flags & 0x80, 'Pillow wrote no global table'
    size = 3 * (2 << (flags & 7))
    table = data[13:13 + size]
    decoy = bytes(255 - b for b in table)
    rest = data[13 + size:]
    descriptor = rest.index(b',')
    assert rest[descriptor + 9] & 0x80 == 0
    image_flags = rest[descriptor + 9] | 0x80 | (flags & 7)
    moved = (data[:13] + decoy + rest[:descriptor + 9] + bytes([image_flags]) + table + rest[descriptor + 10:])
    out = os.path.join(tmp, name)
    open(out, 'wb').write(moved)
    return out


def make(tmp):
    rgb = pattern(1)
    alpha = alpha_plane(2)
    rgb_image = Image.fromarray(rgb, 'RGB')
    rgba_image = Image.fromarray(np.dstack([rgb, alpha]), 'RGBA')
    grey = rgb[:, :, 0]
    grey_image = Image.fromarray(grey, 'L')
    rgb_png = save(tmp, 'source_rgb.png', rgb_image)
    rgba_png = save(tmp, 'source_rgba.png', rgba_image)
    grey_png = save(tmp, 'source_grey.png', grey_image)
    palette_image = rgb_image.quantize(16)
    palette256 = rgb_image.quantize(200)
    cases = []

    def png(name, path):
        cases.append((name, path, 0, has_alpha(path), pillow_rgba(path)))

    # PNG: each colour type at each depth it allows (the bit depth and colour type forced where the
    # encoder would choose), and Adam7.
    png('png_grey1', save(tmp, 'png_grey1.png', grey_image.point(lambda v: 255 if v > 127 else 0).convert('1')))
    for depth in (2, 4):
        png('png_grey%d' % depth, magick(tmp, grey_png, 'png_grey%d.png' % depth, '-type', 'Grayscale', '-depth',
                                         str(depth)))
    png('png_grey8', save(tmp, 'png_grey8.png', grey_image))
    png('png_grey16', magick(tmp, grey_png, 'png_grey16.png', '-depth', '16', '-define', 'png:bit-depth=16',
                             '-define', 'png:color-type=0'))
    png('png_rgb8', save(tmp, 'png_rgb8.png', rgb_image))
    png('png_rgb16', magick(tmp, rgb_png, 'png_rgb16.png', '-depth', '16', '-define', 'png:bit-depth=16',
                            '-define', 'png:color-type=2'))
    for bits in (1, 2, 4):
        png('png_palette%d' % bits, save(tmp, 'png_palette%d.png' % bits, rgb_image.quantize(1 << bits), bits=bits))
    png('png_palette8_trns', save(tmp, 'png_palette8_trns.png', palette256, transparency=3))
    png('png_grey_alpha8', save(tmp, 'png_grey_alpha8.png', Image.fromarray(np.dstack([grey, alpha]), 'LA')))
    png('png_grey_alpha16', magick(tmp, save(tmp, 'source_la.png', Image.fromarray(np.dstack([grey, alpha]), 'LA')),
                                   'png_grey_alpha16.png', '-depth', '16', '-define', 'png:bit-depth=16',
                                   '-define', 'png:color-type=4'))
    png('png_rgba8', save(tmp, 'png_rgba8.png', rgba_image))
    png('png_rgba16', magick(tmp, rgba_png, 'png_rgba16.png', '-depth', '16', '-define', 'png:bit-depth=16',
                             '-define', 'png:color-type=6'))
    png('png_rgba8_adam7', magick(tmp, rgba_png, 'png_rgba8_adam7.png', '-interlace', 'PNG',
                                  '-define', 'png:color-type=6', '-define', 'png:bit-depth=8'))
    png('png_palette4_adam7', magick(tmp, save(tmp, 'source_p4.png', palette_image, bits=4), 'png_palette4_adam7.png',
                                     '-interlace', 'PNG', '-define', 'png:color-type=3', '-define', 'png:bit-depth=4'))

    # GIF: the first frame of each, as Pillow reads it.
    def gif(name, path):
        cases.append((name, path, 0, has_alpha(path), pillow_rgba(path, 0)))

    gif('gif_global', save(tmp, 'gif_global.gif', palette_image, interlace=False))
    gif('gif_global_interlaced', save(tmp, 'gif_global_interlaced.gif', palette256, interlace=True))
    gif('gif_local', local_table_gif(tmp, 'gif_local.gif', palette_image))
    gif('gif_transparent', save(tmp, 'gif_transparent.gif', palette_image, transparency=5))
    frames = [rgb_image.quantize(32), Image.fromarray(pattern(3), 'RGB').quantize(32),
              Image.fromarray(pattern(4), 'RGB').quantize(32)]
    gif('gif_frames', save(tmp, 'gif_frames.gif', frames[0], save_all=True, append_images=frames[1:], duration=100,
                           loop=0))
    assert Image.open(os.path.join(tmp, 'gif_frames.gif')).n_frames == 3

    # JPEG: cjpeg's baseline and progressive files as djpeg decodes them (the same library; the loader
    # applies no deblocking by default).
    ppm = os.path.join(tmp, 'source.ppm')
    rgb_image.save(ppm)
    pgm = os.path.join(tmp, 'source.pgm')
    grey_image.save(pgm)
    for name, source, options in (('jpeg_baseline', ppm, []), ('jpeg_progressive', ppm, ['-progressive']),
                                  ('jpeg_grey', pgm, []), ('jpeg_444', ppm, ['-sample', '1x1'])):
        path = os.path.join(tmp, name + '.jpg')
        subprocess.check_call(['cjpeg', '-quality', '80', *options, '-outfile', path, source])
        decoded = subprocess.run(['djpeg', '-pnm', path], check=True, stdout=subprocess.PIPE).stdout
        cases.append((name, path, 1, False, ppm_rgba(decoded)))

    # JPEG XR: JxrEncApp from a 24-bit BMP, lossless and lossy; JxrDecApp's decoding as the reference.
    bmp = save(tmp, 'source.bmp', rgb_image)
    for name, options, tolerance in (('jxr_lossless', [], 0), ('jxr_lossy', ['-q', '0.6'], 1)):
        path = os.path.join(tmp, name + '.jxr')
        subprocess.check_call(['JxrEncApp', '-i', bmp, '-o', path, *options], stdout=subprocess.DEVNULL)
        decoded_bmp = os.path.join(tmp, name + '_decoded.bmp')
        subprocess.check_call(['JxrDecApp', '-i', path, '-o', decoded_bmp], stdout=subprocess.DEVNULL)
        cases.append((name, path, tolerance, False, pillow_rgba(decoded_bmp)))
    return cases


def table_line(name, path, tolerance, alpha, rgba):
    height, width = rgba.shape[:2]
    words = []
    for r, g, b, a in rgba.reshape(-1, 4).astype(np.uint32):
        # A clear pixel has no colour.
        words.append('%x' % (0 if a == 0 else (a << 24) | (r << 16) | (g << 8) | b))
    return '%s %s %d %d %d %d %s' % (name, os.path.basename(path), tolerance, width, height, alpha, ','.join(words))


def main():
    tmp = tempfile.mkdtemp()
    try:
        cases = make(tmp)
        lines = [table_line(*case) for case in cases]
        for out in sys.argv[1:]:
            os.makedirs(out, exist_ok=True)
            for _, path, _, _, _ in cases:
                shutil.copyfile(path, os.path.join(out, os.path.basename(path)))
            with open(os.path.join(out, 'loader_pixels.txt'), 'w') as f:
                f.write('\n'.join(lines) + '\n')
    finally:
        shutil.rmtree(tmp)


if __name__ == '__main__':
    main()
