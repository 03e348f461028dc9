#!/usr/bin/python3
"""Writes Context3DGLTables.inc: the GL back end's test scenes and the pixels they must produce,
computed here with numpy from the rules of blending, depth and stencil tests, culling, scissoring,
multisample coverage, packed and block texture formats and read-back placement. Run it from this
folder after changing a scene; the output is committed."""
import numpy as np

out = []
def emit(line=""):
    out.append(line)

def byte(x):
    return int(np.floor(np.clip(x, 0.0, 1.0) * 255.0 + 0.5))

def argb(rgba):
    r, g, b, a = (byte(c) for c in rgba)
    return (a << 24) | (r << 16) | (g << 8) | b

# ---- Blending: a source colour over a cleared destination, every pair of factors ----------------
source = np.array([0.8, 0.4, 0.2, 0.6])
clear = np.array([0.2, 0.6, 1.0, 0.5])
dest = np.array([byte(c) for c in clear]) / 255.0
def factor(code, s, d):
    one = np.ones(4)
    return [np.zeros(4), one, s, s[3] * one, (1 - s[3]) * one, one - s, d, d[3] * one, (1 - d[3]) * one, one - d][code]
emit("// source factor, destination factor, expected 0xAARRGGBB")
emit("inline constexpr BlendCase kBlendCases[] = {")
for fs in range(10):
    for fd in range(10):
        result = source * factor(fs, source, dest) + dest * factor(fd, source, dest)
        emit(f"    {{{fs}, {fd}, 0x{argb(result):08X}u}},")
emit("};")

# ---- Depth: a quad at depth z against a buffer cleared to 0.5, every compare mode ---------------
compares = [lambda f, b: True, lambda f, b: False, lambda f, b: f < b, lambda f, b: f <= b, lambda f, b: f == b,
            lambda f, b: f >= b, lambda f, b: f > b, lambda f, b: f != b]
emit("// compare mode, quad depth, whether the quad's colour shows")
emit("inline constexpr DepthCase kDepthCases[] = {")
for mode in range(8):
    for z in (0.25, 0.5, 0.75):
        emit(f"    {{{mode}, {z}f, {'true' if compares[mode](z, 0.5) else 'false'}}},")
emit("};")

# ---- Culling: a clockwise (front) and a counter-clockwise (back) triangle as seen on screen -----
emit("// culled faces (0 none, 1 front, 2 back, 3 both), whether the front and the back triangle show")
emit("inline constexpr CullCase kCullCases[] = {")
for mode in range(4):
    emit(f"    {{{mode}, {'true' if mode not in (1, 3) else 'false'}, {'true' if mode not in (2, 3) else 'false'}}},")
emit("};")

# ---- Two-sided stencil: a front quad on the left sets, a back quad on the right increments; a
# probe pass then colours where the stencil equals the probe value --------------------------------
emit("// cleared stencil, reference, probe, whether the left and the right half pass the probe")
emit("inline constexpr StencilCase kStencilCases[] = {")
for cleared, reference, probe in ((0, 5, 5), (0, 5, 1), (3, 9, 4), (3, 9, 9), (255, 7, 255), (255, 7, 7)):
    left = reference                    # set
    right = min(255, cleared + 1)       # incrementSaturate
    emit(f"    {{{cleared}, {reference}, {probe}, {'true' if left == probe else 'false'}, {'true' if right == probe else 'false'}}},")
emit("};")

# ---- Scissor: rectangles in script units, scaled with the back buffer, on a 64x64 target --------
def round_half_away(x):
    return int(np.floor(x + 0.5)) if x >= 0 else -int(np.floor(-x + 0.5))
emit("// contents scale, zoom scale, x, y, width, height, then the rows of the 64x64 mask ('1' drawn)")
emit("inline constexpr ScissorCase kScissorCases[] = {")
for contents, zoom, x, y, w, h in ((1.0, 1.0, 4, 6, 10, 8), (2.0, 1.0, 4, 6, 10, 8), (2.0, 1.5, 3, 1, 5, 7),
                                   (1.0, 1.0, 50, 40, 40, 40), (2.0, 1.0, 30, 20, 10, 10), (1.0, 1.0, 0, 0, 0, 5)):
    mask = np.zeros((64, 64), dtype=bool)
    if w >= 1 and h >= 1:
        s = contents * zoom
        left, top = max(0, round_half_away(x * s)), max(0, round_half_away(y * s))
        right, bottom = min(64, round_half_away((x + w) * s)), min(64, round_half_away((y + h) * s))
        if right > left and bottom > top:
            mask[top:bottom, left:right] = True
    else:
        mask[:, :] = True
    rows = ", ".join('"' + "".join("1" if v else "0" for v in row) + '"' for row in mask)
    emit(f"    {{{contents}f, {zoom}f, {x}, {y}, {w}, {h}, {{{rows}}}}},")
emit("};")

# ---- 4x multisampling: a vertical edge at a fraction of pixel 10 on a 32x32 target --------------
# The standard four-sample pattern's x positions within a pixel.
sample_x = np.array([0.375, 0.875, 0.125, 0.625])
emit("// edge position within pixel 10, expected red byte of pixel 10 (white over black)")
emit("inline constexpr MultisampleCase kMultisampleCases[] = {")
for fraction in (0.2, 0.5, 0.7, 0.95):
    coverage = np.mean(sample_x < fraction)
    emit(f"    {{{fraction}f, {byte(coverage)}}},")
emit("};")

# ---- Packed formats: 4x4 BGRA texels through 565 and 4444 storage -------------------------------
rng = np.random.default_rng(51)
texels = rng.integers(0, 256, size=(4, 4, 4), dtype=np.uint16)  # b, g, r, a
emit("// 4x4 source texels as bytes b, g, r, a, row by row")
emit("inline constexpr uint8_t kPackedSource[4][4][4] = {")
for row in texels:
    emit("    {" + ", ".join("{" + ", ".join(str(int(c)) for c in px) + "}" for px in row) + "},")
emit("};")
def expand(value, bits):
    return byte(value / ((1 << bits) - 1))
def via565(px):
    b, g, r, a = (int(c) for c in px)
    return (0xFF << 24) | (expand(r >> 3, 5) << 16) | (expand(g >> 2, 6) << 8) | expand(b >> 3, 5)
def via4444(px):
    b, g, r, a = (int(c) for c in px)
    return (expand(a >> 4, 4) << 24) | (expand(r >> 4, 4) << 16) | (expand(g >> 4, 4) << 8) | expand(b >> 4, 4)
def from565(px):
    # the same texels stored as 565 source pixels and widened to bgra by bit replication
    b, g, r, a = (int(c) for c in px)
    r5, g6, b5 = r >> 3, g >> 2, b >> 3
    return (0xFF << 24) | (((r5 << 3) | (r5 >> 2)) << 16) | (((g6 << 2) | (g6 >> 4)) << 8) | ((b5 << 3) | (b5 >> 2))
emit("// expected sampled texels: bgra into bgrPacked565, into bgraPacked4444, and 565 source into bgra")
for name, fn in (("kExpected565", via565), ("kExpected4444", via4444), ("kExpectedFrom565", from565)):
    emit(f"inline constexpr uint32_t {name}[4][4] = {{")
    for row in texels:
        emit("    {" + ", ".join(f"0x{fn(px):08X}u" for px in row) + "},")
    emit("};")

# ---- Block formats: one DXT1 block and one ETC2 (individual mode) block, decoded here -----------
def c565(v):
    r, g, b = (v >> 11) & 31, (v >> 5) & 63, v & 31
    return np.array([(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)], dtype=float)
dxt_c0, dxt_c1, dxt_bits = 0xF800, 0x001F, 0b11100100_00011011_10110001_01001110
dxt = bytes([dxt_c0 & 255, dxt_c0 >> 8, dxt_c1 & 255, dxt_c1 >> 8]) + dxt_bits.to_bytes(4, "little")
p0, p1 = c565(dxt_c0), c565(dxt_c1)
palette = [p0, p1, (2 * p0 + p1) / 3, (p0 + 2 * p1) / 3]
def argb_bytes(rgb, a=255):
    r, g, b = (int(np.floor(c + 0.5)) for c in rgb)
    return (a << 24) | (r << 16) | (g << 8) | b
dxt_expected = [[argb_bytes(palette[(dxt_bits >> (2 * (4 * y + x))) & 3]) for x in range(4)] for y in range(4)]

# ETC individual mode: two 4-bit base colours per channel, table codewords, no flip, indices.
etc_modifiers = [[2, 8, -2, -8], [5, 17, -5, -17], [9, 29, -9, -29], [13, 42, -13, -42],
                 [18, 60, -18, -60], [24, 80, -24, -80], [33, 106, -33, -106], [47, 183, -47, -183]]
base1, base2, table1, table2 = (9, 3, 12), (2, 14, 6), 2, 5
msb, lsb = 0, 0
rng2 = np.random.default_rng(7)
indices = rng2.integers(0, 4, size=(4, 4))  # [y][x]
for x in range(4):
    for y in range(4):
        i = int(indices[y][x])
        bit = x * 4 + y
        msb |= (i >> 1) << bit
        lsb |= (i & 1) << bit
etc = bytes([(base1[0] << 4) | base2[0], (base1[1] << 4) | base2[1], (base1[2] << 4) | base2[2],
             (table1 << 5) | (table2 << 2) | 0]) + msb.to_bytes(2, "big") + lsb.to_bytes(2, "big")
etc_index_to_modifier = {0: 0, 1: 1, 2: 2, 3: 3}  # msb/lsb pairs 00, 01, 10, 11 -> modifiers +a, +b, -a, -b
etc_expected = []
for y in range(4):
    row = []
    for x in range(4):
        sub_first = x < 2
        base = base1 if sub_first else base2
        table = table1 if sub_first else table2
        i = int(indices[y][x])
        modifier = etc_modifiers[table][etc_index_to_modifier[i]]
        rgb = [np.clip(((c << 4) | c) + modifier, 0, 255) for c in base]
        row.append(argb_bytes(rgb))
    etc_expected.append(row)
emit("inline constexpr uint8_t kDxt1Block[8] = {" + ", ".join(str(b) for b in dxt) + "};")
emit("inline constexpr uint8_t kEtc2Block[8] = {" + ", ".join(str(b) for b in etc) + "};")
for name, table in (("kExpectedDxt1", dxt_expected), ("kExpectedEtc2", etc_expected)):
    emit(f"inline constexpr uint32_t {name}[4][4] = {{")
    for row in table:
        emit("    {" + ", ".join(f"0x{v:08X}u" for v in row) + "},")
    emit("};")

# ---- Read-back: a 32x32 frame of quadrants read into a 40x36 destination ------------------------
# Frame: top-left quadrant 'b', bottom-right 'c', elsewhere 'a'; the destination starts as '.'.
frame = np.full((32, 32), "a")
frame[:16, :16] = "b"
frame[16:, 16:] = "c"
emit("// read rectangle x, y, width, height, destination offset x, y, then the 40x36 destination rows")
emit("inline constexpr ReadBackCase kReadBackCases[] = {")
for rect, offset in (((0, 0, 0, 0), (0, 0)), ((8, 4, 16, 20), (0, 0)), ((0, 0, 0, 0), (10, 7)),
                     ((12, 10, 30, 30), (5, 3)), ((0, 0, 0, 0), (39, 35))):
    destination = np.full((36, 40), ".")
    rx, ry, rw, rh = rect
    ox, oy = offset
    columns = min(rw if rw else 40, 40 - ox, 32 - rx)
    rows = min(rh if rh else 36, 36 - oy, 32 - ry)
    if columns > 0 and rows > 0:
        destination[oy:oy + rows, ox:ox + columns] = frame[ry:ry + rows, rx:rx + columns]
    lines = ", ".join('"' + "".join(row) + '"' for row in destination)
    emit(f"    {{{rx}, {ry}, {rw}, {rh}, {ox}, {oy}, {{{lines}}}}},")
emit("};")

with open("../Context3DGLTables.inc", "w") as f:
    f.write("// generated by oracle/make_backend_tables.py, do not edit\n")
    f.write("\n".join(out) + "\n")
