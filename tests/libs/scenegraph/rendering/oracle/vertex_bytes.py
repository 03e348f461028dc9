#!/usr/bin/env python3
# The "bytes" lines of vertex_data.out: the same vertices packed with struct (little-endian floats,
# colours as the bytes R, G, B, A with the channels multiplied by alpha), each as one hex string.
# Run: python3 oracle/vertex_bytes.py, and compare with the test's bytes lines.
import struct

def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]

def premultiply(r, g, b, a):
    if a == 255:
        return r, g, b, a
    f = a / 255.0
    return int(r * f) & 0xFF, int(g * f) & 0xFF, int(b * f) & 0xFF, a

def unmultiply(r, g, b, a):
    if a in (0, 255):
        return r, g, b, a
    f = a / 255.0
    return int(r / f) & 0xFF, int(g / f) & 0xFF, int(b / f) & 0xFF, a

def pack(vertices, layout):
    out = b''
    for v in vertices:
        for name, kind in layout:
            value = v[name]
            out += struct.pack('<4B', *value) if kind == 'c' else struct.pack('<%df' % len(value), *value)
    return out

MESH = [('position', 'f'), ('texCoords', 'f'), ('color', 'c')]
WHITE = (255, 255, 255, 255)

def line(label, vertices, layout=MESH):
    print('bytes', label, pack(vertices, layout).hex())

quad = [{'position': (0.0, 0.0), 'texCoords': (0.0, 0.0), 'color': WHITE} for _ in range(4)]
line('white', quad)
for i in range(4):
    quad[i]['position'] = ((i & 1) * 10.5, (i >> 1) * 20.25)
    quad[i]['texCoords'] = (float(i & 1), float(i >> 1))
# Alpha 0.5 kept by the colour; the colour written premultiplied.
quad[0]['color'] = premultiply(0x33, 0x66, 0x99, int(0.5 * 255))
line('placed', quad)

def through(m, p):
    a, b, c, d, tx, ty = m
    x, y = p
    return (f32(a * x + c * y + tx), f32(d * y + b * x + ty))

# Copied from vertex 1 on: a same-format copy sets the count directly, so vertex 0 stays all zero.
moved = [{'position': (0.0, 0.0), 'texCoords': (0.0, 0.0), 'color': (0, 0, 0, 0)}] + \
        [dict(v, position=through((2, 0, 0, 3, 100, -5), v['position'])) for v in quad]
line('copied through matrix', moved)
line('into no colour', [dict(v, position=through((1, 0, 0, 1, 1, 1), v['position'])) for v in quad[1:3]],
     [('position', 'f'), ('texCoords', 'f')])
line('into two colours', [dict(v, glowColor=WHITE) for v in quad[0:2]],
     [('position', 'f'), ('color', 'c'), ('glowColor', 'c')])

def scaled(color, factor):
    r, g, b, a = color
    alpha = min(1.0, max(0.0, a / 255.0 * factor))
    if alpha == 1.0:
        return (r, g, b, int(alpha * 255))
    r, g, b, _ = unmultiply(r, g, b, a)
    return premultiply(r, g, b, int(alpha * 255) & 0xFF)

alphas = [dict(v) for v in quad]
alphas[0]['color'] = scaled(quad[0]['color'], 2.0)
alphas[1]['color'] = scaled(quad[1]['color'], 0.5)
line('scaled alphas', alphas)
line('relaid', [dict(v, rimColor=WHITE) for v in quad], [('color', 'c'), ('position', 'f'), ('rimColor', 'c')])
# Shrunk to 2 and grown to 3: the bytes after vertex 1 are zeroed, the new vertex 2 is white and
# the surplus vertex 3 stays zero.
zero = {'position': (0.0, 0.0), 'texCoords': (0.0, 0.0), 'color': (0, 0, 0, 0)}
line('shrunk and grown', quad[0:2] + [dict(zero, color=WHITE), zero])
