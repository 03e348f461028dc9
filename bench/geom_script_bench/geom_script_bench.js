// The Node.js twin of geom_script_bench.ls: the same scene and kernels over classes that follow
// the same formulas (Matrix3D in float32, as ours is), printing name, milliseconds and checksum.
'use strict';

const f = Math.fround;

class Point {
  constructor(x = 0, y = 0) { this.x = x; this.y = y; }
  setTo(x, y) { this.x = x; this.y = y; }
}

class Rectangle {
  constructor(x = 0, y = 0, width = 0, height = 0) { this.x = x; this.y = y; this.width = width; this.height = height; }
  isEmpty() { return this.width <= 0 || this.height <= 0; }
  setEmpty() { this.x = 0; this.y = 0; this.width = 0; this.height = 0; }
  setTo(x, y, width, height) { this.x = x; this.y = y; this.width = width; this.height = height; }
  copyFrom(r) { this.x = r.x; this.y = r.y; this.width = r.width; this.height = r.height; }
  _union(r, out) {
    if (this.isEmpty()) { out.copyFrom(r); return out; }
    if (r.isEmpty()) { out.copyFrom(this); return out; }
    const l = Math.min(this.x, r.x), t = Math.min(this.y, r.y);
    const right = Math.max(this.x + this.width, r.x + r.width), bottom = Math.max(this.y + this.height, r.y + r.height);
    out.x = l; out.y = t; out.width = right - out.x; out.height = bottom - out.y;
    return out;
  }
  unionToOutput(r, out) { return this._union(r, out ? out : new Rectangle(0, 0, 0, 0)); }
}

class Matrix {
  constructor(a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0) {
    this.a = a; this.b = b; this.c = c; this.d = d; this.tx = tx; this.ty = ty;
  }
  createBox(scaleX, scaleY, rotation = 0, tx = 0, ty = 0) {
    const cs = Math.cos(rotation), sn = Math.sin(rotation);
    this.a = cs * scaleX; this.b = sn * scaleY; this.c = -(sn * scaleX); this.d = cs * scaleY;
    this.tx = tx; this.ty = ty;
  }
  copyFrom(m) { this.a = m.a; this.b = m.b; this.c = m.c; this.d = m.d; this.tx = m.tx; this.ty = m.ty; }
  concat(m) {
    const ma = m.a, mb = m.b, mc = m.c, md = m.d, oldTx = this.tx;
    if (this.b !== 0 || this.c !== 0 || mb !== 0 || mc !== 0) {
      const a = this.a, b = this.b, c = this.c, d = this.d;
      this.a = a * ma + b * mc;
      this.b = (mb * a + b * md) + 0;
      this.c = (c * ma + mc * d) + 0;
      this.d = d * md + c * mb;
      this.tx = (ma * oldTx + m.tx) + mc * this.ty;
      this.ty = (md * this.ty + m.ty) + mb * oldTx;
    } else {
      this.a = this.a * ma; this.b = 0; this.c = 0; this.d = this.d * md;
      this.tx = ma * oldTx + m.tx;
      this.ty = md * this.ty + m.ty;
    }
  }
  transformPointToOutput(p, out) {
    const x = p.x, y = p.y;
    out.x = this.tx + (this.a * x + this.c * y);
    out.y = this.ty + (this.d * y + this.b * x);
    return out;
  }
}

// Float values, row-vector convention; append is this = this·lhs summed left to right in float.
class Matrix3D {
  constructor(v = null) {
    this.values = new Float32Array(16);
    if (v && v.length === 16) this.values.set(v);
    else this.values[0] = this.values[5] = this.values[10] = this.values[15] = 1;
  }
  copyFrom(m) { this.values.set(m.values); }
  copyRawDataFrom(v) { for (let i = 0; i < 16; i++) this.values[i] = v[i]; }
  copyRawDataTo(v) { for (let i = 0; i < 16; i++) v[i] = this.values[i]; }
  append(lhs) {
    const a = this.values, b = lhs.values, out = new Float32Array(16);
    for (let r = 0; r < 4; r++) {
      for (let k = 0; k < 4; k++) {
        out[4 * r + k] = f(f(f(f(a[4 * r] * b[k]) + f(a[4 * r + 1] * b[4 + k])) + f(a[4 * r + 2] * b[8 + k])) +
                           f(a[4 * r + 3] * b[12 + k]));
      }
    }
    this.values = out;
  }
}

const SPRITES = 2000;
const FRAMES = 1000;
const BATCH = 16;

const locals = [], worlds = [], parents = [];
for (let i = 0; i < SPRITES; i++) {
  const m = new Matrix();
  m.createBox(1 + (i % 7) * 0.01, 1 - (i % 5) * 0.01, i * 0.01, (i % 40) * 3.5, (i % 30) * 2.25);
  locals.push(m);
  worlds.push(new Matrix());
  parents.push(i === 0 ? -1 : i >> 2);
}

function concatPass(frame) {
  let sum = 0;
  for (let i = 0; i < SPRITES; i++) {
    const world = worlds[i];
    world.copyFrom(locals[i]);
    world.tx += frame * 0.5;
    const parent = parents[i];
    if (parent >= 0) world.concat(worlds[parent]);
    sum += world.tx;
  }
  return sum;
}

const corner = new Point(), stage = new Point();
function pointPass() {
  let sum = 0;
  for (let i = 0; i < SPRITES; i++) {
    const world = worlds[i];
    for (let k = 0; k < 4; k++) {
      corner.setTo((k & 1) * 64, (k >> 1) * 32);
      world.transformPointToOutput(corner, stage);
      sum += stage.x + stage.y;
    }
  }
  return sum;
}

const bounds = new Rectangle(), spriteBounds = new Rectangle();
function unionPass() {
  bounds.setEmpty();
  for (let i = 0; i < SPRITES; i++) {
    const world = worlds[i];
    spriteBounds.setTo(world.tx, world.ty, 64, 32);
    bounds.unionToOutput(spriteBounds, bounds);
  }
  return bounds.width + bounds.height;
}

const projection = new Matrix3D([2 / 1920, 0, 0, 0, 0, -2 / 1080, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1]);
const modelView = new Matrix3D(), batchMatrix = new Matrix3D();
const raw = new Array(16).fill(0);
function matrix3DPass() {
  let sum = 0;
  for (let i = 0; i < SPRITES; i += BATCH) {
    const world = worlds[i];
    raw[0] = world.a; raw[1] = world.b; raw[4] = world.c; raw[5] = world.d;
    raw[10] = 1; raw[12] = world.tx; raw[13] = world.ty; raw[15] = 1;
    modelView.copyRawDataFrom(raw);
    batchMatrix.copyFrom(modelView);
    batchMatrix.append(projection);
    batchMatrix.copyRawDataTo(raw);
    sum += raw[12] + raw[13];
  }
  return sum;
}

const totals = [0, 0, 0, 0], times = [0, 0, 0, 0];
const t0 = Date.now();
for (let frame = 0; frame < FRAMES; frame++) totals[0] += concatPass(frame);
const t1 = Date.now();
for (let frame = 0; frame < FRAMES; frame++) totals[1] += pointPass();
const t2 = Date.now();
for (let frame = 0; frame < FRAMES; frame++) totals[2] += unionPass();
const t3 = Date.now();
for (let frame = 0; frame < FRAMES; frame++) totals[3] += matrix3DPass();
const t4 = Date.now();
times[0] = t1 - t0; times[1] = t2 - t1; times[2] = t3 - t2; times[3] = t4 - t3;
const names = ['concat', 'points', 'union', 'matrix3d'];
names.forEach((name, i) => console.log(name, times[i], totals[i]));
console.log('frame', times[0] + times[1] + times[2] + times[3], totals[0] + totals[1] + totals[2] + totals[3]);
