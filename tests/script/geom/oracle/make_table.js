// Writes ../arithmetic.out: the results of the cases listed in ../arithmetic.ls, computed here in
// Node.js from the formulas the geometry classes follow, independently of our VM. Run by hand after
// changing the cases (node make_table.js) and commit the output; the tests never run Node.js.
'use strict';

const fs = require('fs');
const path = require('path');

const source = fs.readFileSync(path.join(__dirname, '..', 'arithmetic.ls'), 'utf8');
const start = source.indexOf('var cases:Array = [');
const end = source.indexOf('// ---- end of cases ----');
if (start < 0 || end < 0) throw new Error('arithmetic.ls has no case list');
// The list is a plain array literal; only its declaration needs JavaScript's form.
const cases = new Function(source.slice(start, end).replace('var cases:Array =', 'return') )();

// Numbers as the script's number-to-string conversion prints them, -0 marked.
const num = (v) => (v === 0 && 1 / v < 0 ? '-0' : String(v));
const toInt32 = (v) => v | 0;
const toUint32 = (v) => v >>> 0;

// ---- The formulas -------------------------------------------------------------------------------

const pointLength = ([x, y]) => Math.sqrt(x * x + y * y);

function rectEmpty([, , w, h]) { return w <= 0 || h <= 0; }

function vectorLength([x, y, z]) {
  const s = x * x + y * y + z * z;
  return s <= 0 ? 0 : Math.sqrt(s);
}

const operations = {
  'Point.length': (a) => [pointLength(a)],
  'Point.add': (a, b) => [a[0] + b[0], a[1] + b[1]],
  'Point.subtract': (a, b) => [a[0] - b[0], a[1] - b[1]],
  'Point.offset': (a, b) => [a[0] + b[0], a[1] + b[1]],
  'Point.normalize': ([x, y], [thickness]) => {
    const l = pointLength([x, y]);
    if (!(l > 0)) return [x, y];
    const k = thickness / l;
    return [k * x, k * y];
  },
  'Point.interpolate': (p1, p2, [f]) => [p2[0] + (p1[0] - p2[0]) * f, p2[1] + (p1[1] - p2[1]) * f],
  'Point.distance': (p1, p2) => [pointLength([p1[0] - p2[0], p1[1] - p2[1]])],
  'Point.polar': ([len, angle]) => [len * Math.cos(angle), len * Math.sin(angle)],

  'Rectangle.union': (a, b) => {
    if (rectEmpty(a)) return b.slice();
    if (rectEmpty(b)) return a.slice();
    const x = Math.min(a[0], b[0]), y = Math.min(a[1], b[1]);
    return [x, y, Math.max(a[0] + a[2], b[0] + b[2]) - x, Math.max(a[1] + a[3], b[1] + b[3]) - y];
  },
  'Rectangle.intersection': (a, b) => {
    if (rectEmpty(a) || rectEmpty(b)) return [0, 0, 0, 0];
    const x = Math.max(a[0], b[0]), y = Math.max(a[1], b[1]);
    const w = Math.min(a[0] + a[2], b[0] + b[2]) - x, h = Math.min(a[1] + a[3], b[1] + b[3]) - y;
    return h <= 0 || w <= 0 ? [0, 0, 0, 0] : [x, y, w, h];
  },
  'Rectangle.inflate': ([x, y, w, h], [dx, dy]) => [x - dx, y - dy, (dx + dx) + w, (dy + dy) + h],
  'Rectangle.inflatePoint': ([x, y, w, h], [px, py]) => [x - px, y - py, w + px * 2, h + py * 2],
  'Rectangle.setLeft': ([x, y, w, h], [v]) => [v, y, w + (x - v), h],
  'Rectangle.setTop': ([x, y, w, h], [v]) => [x, v, w, h + (y - v)],
  'Rectangle.setTopLeft': ([x, y, w, h], [px, py]) => [px, py, w + (x - px), h + (y - py)],
  'Rectangle.containsRect': ([x, y, w, h], [rx, ry, rw, rh]) =>
    [ry >= y && x <= rx && rx < x + w && ry < y + h && x + w >= rx + rw && x < rx + rw && y < ry + rh &&
     y + h >= ry + rh],
  'Rectangle.intersects': (a, b) => {
    if (rectEmpty(a) || rectEmpty(b)) return [false];
    const l = Math.max(a[0], b[0]), t = Math.max(a[1], b[1]);
    const r = Math.min(a[0] + a[2], b[0] + b[2]), bottom = Math.min(a[1] + a[3], b[1] + b[3]);
    return [r - l > 0 && bottom - t > 0];
  },

  'Matrix.concat': ([a, b, c, d, tx, ty], [ma, mb, mc, md, mtx, mty]) => {
    if (b !== 0 || c !== 0 || mb !== 0 || mc !== 0) {
      return [a * ma + b * mc, (mb * a + b * md) + 0, (c * ma + mc * d) + 0, d * md + c * mb,
              (ma * tx + mtx) + mc * ty, (md * ty + mty) + mb * tx];
    }
    return [a * ma, 0, 0, d * md, ma * tx + mtx, md * ty + mty];
  },
  'Matrix.invert': ([a, b, c, d, tx, ty]) => {
    if (b === 0 && c === 0) {
      const ia = 1 / a, id = 1 / d;
      return [ia, b, c, id, -(ia * tx), -(id * ty)];
    }
    const det = a * d - b * c;
    if (det === 0) return [1, 0, 0, 1, 0, 0];
    const k = 1 / det;
    const na = d * k, nb = -(b * k), nc = -(c * k), nd = a * k;
    return [na, nb, nc, nd, -(na * tx + nc * ty), -(nd * ty - b * k * tx)];
  },
  'Matrix.createBox': ([sx, sy, rotation, tx, ty]) => {
    const cs = Math.cos(rotation), sn = Math.sin(rotation);
    return [cs * sx, sn * sy, -(sn * sx), cs * sy, tx, ty];
  },
  'Matrix.createGradientBox': ([w, h, rotation, tx, ty]) =>
    operations['Matrix.createBox']([w / 1638.4, h / 1638.4, rotation, w * 0.5 + tx, h * 0.5 + ty]),
  'Matrix.rotate': ([a, b, c, d, tx, ty], [angle]) => {
    const cs = Math.cos(angle), sn = Math.sin(angle);
    return [cs * a - sn * b, sn * a + cs * b, cs * c - sn * d, sn * c + cs * d, cs * tx - sn * ty, sn * tx + cs * ty];
  },
  'Matrix.scale': ([a, b, c, d, tx, ty], [sx, sy]) => [a * sx, b * sy, c * sx, d * sy, tx * sx, ty * sy],
  'Matrix.transformPoint': ([a, b, c, d, tx, ty], [x, y]) => [tx + (a * x + c * y), ty + (d * y + b * x)],
  'Matrix.deltaTransformPoint': ([a, b, c, d], [x, y]) => [a * x + c * y, d * y + b * x],

  'Vector3D.dotProduct': (a, b) => [a[0] * b[0] + a[1] * b[1] + a[2] * b[2]],
  'Vector3D.crossProduct': ([x, y, z], [ax, ay, az]) => [y * az - z * ay, z * ax - az * x, ay * x - y * ax, 1],
  'Vector3D.length': (a) => [vectorLength(a)],
  'Vector3D.lengthSquared': ([x, y, z]) => [x * x + y * y + z * z],
  'Vector3D.normalize': ([x, y, z, w]) => {
    const l = vectorLength([x, y, z]);
    const k = l === 0 ? 0 : 1 / l;
    return [x * k, y * k, z * k, w, l];
  },
  'Vector3D.add': (a, b) => [a[0] + b[0], a[1] + b[1], a[2] + b[2], 0],
  'Vector3D.subtract': (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2], 0],
  'Vector3D.scaleBy': ([x, y, z, w], [s]) => [x * s, y * s, z * s, w],
  'Vector3D.project': ([x, y, z, w]) => {
    const k = 1 / w;
    return [x * k, y * k, z * k, w];
  },
  'Vector3D.negate': ([x, y, z, w]) => [-x, -y, -z, w],
  'Vector3D.distance': (a, b) => [vectorLength([a[0] - b[0], a[1] - b[1], a[2] - b[2]])],
  'Vector3D.nearEquals': (a, b, [tolerance]) => {
    const near = (i) => Math.abs(a[i] - b[i]) < tolerance;
    return [near(0) && near(1) && near(2), near(0) && near(1) && near(2) && near(3)];
  },

  // Channels in the order alpha, red, green, blue; each offset uses the multiplier before it changes.
  'ColorTransform.concat': (first, second) => {
    const out = first.slice();
    for (const channel of [3, 0, 1, 2]) {
      out[4 + channel] = out[4 + channel] + out[channel] * second[4 + channel];
      out[channel] = out[channel] * second[channel];
    }
    return out;
  },
  'ColorTransform.color': ([, , , , r, g, b]) => [toUint32((toInt32(r) << 16) | (toInt32(g) << 8) | toInt32(b))],
  'ColorTransform.setColor': (c, [color]) =>
    [0, 0, 0, c[3], (color >>> 16) & 0xff, (color >>> 8) & 0xff, color & 0xff, c[7]],
};

const lines = cases.map(([op, a, b, c], i) => {
  const compute = operations[op];
  if (!compute) throw new Error(`no formula for ${op}`);
  const results = compute(a, b, c).map((v) => (typeof v === 'boolean' ? String(v) : num(v)));
  return `${i} ${op} ${results.join(' ')}`;
});
fs.writeFileSync(path.join(__dirname, '..', 'arithmetic.out'), lines.join('\n') + '\n');
console.log(`${lines.length} cases written`);
