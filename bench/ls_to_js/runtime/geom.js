// The lumio.geom classes the libraries use: Point, Rectangle, Matrix (2D affine: a b c d tx ty, points
// mapped as x' = a x + c y + tx, y' = b x + d y + ty), Vector3D, and Matrix3D (column-major 4x4 raw data,
// `append` multiplying on the left).
"use strict";

class Point {
  constructor(x = 0, y = 0) { this.x = +x; this.y = +y; }
  setTo(x, y) { this.x = +x; this.y = +y; }
  copyFrom(p) { this.x = p.x; this.y = p.y; }
  clone() { return new Point(this.x, this.y); }
  get length() { return Math.sqrt(this.x * this.x + this.y * this.y); }
  add(p) { return new Point(this.x + p.x, this.y + p.y); }
  subtract(p) { return new Point(this.x - p.x, this.y - p.y); }
  equals(p) { return this.x === p.x && this.y === p.y; }
  offset(dx, dy) { this.x += dx; this.y += dy; }
  normalize(thickness) {
    const l = this.length;
    if (l > 0) { this.x *= thickness / l; this.y *= thickness / l; }
  }
  static distance(a, b) { return Math.sqrt((a.x - b.x) ** 2 + (a.y - b.y) ** 2); }
  static interpolate(a, b, f) { return new Point(b.x + f * (a.x - b.x), b.y + f * (a.y - b.y)); }
  static polar(len, angle) { return new Point(len * Math.cos(angle), len * Math.sin(angle)); }
  toString() { return `(x=${this.x}, y=${this.y})`; }
}

class Rectangle {
  constructor(x = 0, y = 0, width = 0, height = 0) { this.x = +x; this.y = +y; this.width = +width; this.height = +height; }
  get left() { return this.x; }
  set left(v) { this.width -= v - this.x; this.x = v; }
  get top() { return this.y; }
  set top(v) { this.height -= v - this.y; this.y = v; }
  get right() { return this.x + this.width; }
  set right(v) { this.width = v - this.x; }
  get bottom() { return this.y + this.height; }
  set bottom(v) { this.height = v - this.y; }
  get topLeft() { return new Point(this.x, this.y); }
  get bottomRight() { return new Point(this.right, this.bottom); }
  get size() { return new Point(this.width, this.height); }
  clone() { return new Rectangle(this.x, this.y, this.width, this.height); }
  isEmpty() { return this.width <= 0 || this.height <= 0; }
  setEmpty() { this.x = this.y = this.width = this.height = 0; }
  setTo(x, y, width, height) { this.x = +x; this.y = +y; this.width = +width; this.height = +height; }
  copyFrom(r) { this.x = r.x; this.y = r.y; this.width = r.width; this.height = r.height; }
  contains(px, py) { return this.x <= px && px < this.x + this.width && this.y <= py && py < this.y + this.height; }
  containsPoint(p) { return this.contains(p.x, p.y); }
  inflate(dx, dy) { this.x -= dx; this.width += 2 * dx; this.y -= dy; this.height += 2 * dy; }
  offset(dx, dy) { this.x += dx; this.y += dy; }
  equals(r) { return this.x === r.x && this.y === r.y && this.width === r.width && this.height === r.height; }
  intersects(r) {
    if (this.isEmpty() || r.isEmpty()) return false;
    const l = Math.max(this.x, r.x), t = Math.max(this.y, r.y);
    return Math.min(this.right, r.right) - l > 0 && Math.min(this.bottom, r.bottom) - t > 0;
  }
  union(r) {
    if (this.isEmpty()) return r.clone();
    if (r.isEmpty()) return this.clone();
    const l = Math.min(this.x, r.x), t = Math.min(this.y, r.y);
    return new Rectangle(l, t, Math.max(this.right, r.right) - l, Math.max(this.bottom, r.bottom) - t);
  }
  toString() { return `(x=${this.x}, y=${this.y}, w=${this.width}, h=${this.height})`; }
}

class Matrix {
  constructor(a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0) {
    this.a = +a; this.b = +b; this.c = +c; this.d = +d; this.tx = +tx; this.ty = +ty;
  }
  clone() { return new Matrix(this.a, this.b, this.c, this.d, this.tx, this.ty); }
  setTo(a, b, c, d, tx, ty) { this.a = +a; this.b = +b; this.c = +c; this.d = +d; this.tx = +tx; this.ty = +ty; }
  copyFrom(m) { this.a = m.a; this.b = m.b; this.c = m.c; this.d = m.d; this.tx = m.tx; this.ty = m.ty; }
  identity() { this.a = 1; this.b = 0; this.c = 0; this.d = 1; this.tx = 0; this.ty = 0; }
  // This matrix followed by m; without cross terms on either side they stay exactly 0.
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
      this.a *= ma; this.b = 0; this.c = 0; this.d *= md;
      this.tx = ma * oldTx + m.tx;
      this.ty = md * this.ty + m.ty;
    }
  }
  // A scale-only matrix inverts each scale; a singular one becomes the identity.
  invert() {
    if (this.b === 0 && this.c === 0) {
      this.a = 1 / this.a; this.d = 1 / this.d;
      this.tx = -(this.a * this.tx); this.ty = -(this.d * this.ty);
      return;
    }
    const det = this.a * this.d - this.b * this.c;
    if (det === 0) { this.identity(); return; }
    const k = 1 / det;
    const a = this.d * k, b = -(this.b * k), c = -(this.c * k), d = this.a * k;
    const tx = -(a * this.tx + c * this.ty), ty = -(d * this.ty - this.b * k * this.tx);
    this.a = a; this.b = b; this.c = c; this.d = d; this.tx = tx; this.ty = ty;
  }
  rotate(angle) {
    const cs = Math.cos(angle), sn = Math.sin(angle), a = this.a, c = this.c, tx = this.tx;
    this.a = cs * a - sn * this.b; this.b = sn * a + cs * this.b;
    this.c = cs * c - sn * this.d; this.d = sn * c + cs * this.d;
    this.tx = cs * tx - sn * this.ty; this.ty = sn * tx + cs * this.ty;
  }
  translate(dx, dy) { this.tx += dx; this.ty += dy; }
  scale(sx, sy) { this.a *= sx; this.b *= sy; this.c *= sx; this.d *= sy; this.tx *= sx; this.ty *= sy; }
  transformPoint(p) { return new Point(this.tx + (this.a * p.x + this.c * p.y), this.ty + (this.d * p.y + this.b * p.x)); }
  deltaTransformPoint(p) { return new Point(this.a * p.x + this.c * p.y, this.d * p.y + this.b * p.x); }
  toString() { return `(a=${this.a}, b=${this.b}, c=${this.c}, d=${this.d}, tx=${this.tx}, ty=${this.ty})`; }
}

class Vector3D {
  constructor(x = 0, y = 0, z = 0, w = 0) { this.x = +x; this.y = +y; this.z = +z; this.w = +w; }
  setTo(x, y, z) { this.x = +x; this.y = +y; this.z = +z; }
  copyFrom(v) { this.x = v.x; this.y = v.y; this.z = v.z; }
  clone() { return new Vector3D(this.x, this.y, this.z, this.w); }
  get length() { return Math.sqrt(this.x * this.x + this.y * this.y + this.z * this.z); }
  toString() { return `Vector3D(${this.x}, ${this.y}, ${this.z})`; }
}

// Element (row r, column c) at raw index c * 4 + r.
class Matrix3D {
  constructor(v = null) {
    this.raw = new Float64Array(16);
    if (v) this.copyRawDataFrom(v); else this.identity();
  }
  identity() { this.raw.fill(0); this.raw[0] = this.raw[5] = this.raw[10] = this.raw[15] = 1; }
  clone() { return new Matrix3D(this.raw); }
  copyFrom(m) { this.raw.set(m.raw); }
  get rawData() { return Array.from(this.raw); }
  set rawData(v) { this.copyRawDataFrom(v); }
  copyRawDataFrom(v, index = 0, transpose = false) {
    for (let i = 0; i < 16; i++) this.raw[i] = v[index + i];
    if (transpose) this.transpose();
  }
  copyRawDataTo(v, index = 0, transpose = false) {
    for (let i = 0; i < 16; i++) v[index + i] = transpose ? this.raw[(i % 4) * 4 + (i >> 2)] : this.raw[i];
  }
  transpose() {
    const r = this.raw;
    for (let c = 0; c < 4; c++) for (let k = c + 1; k < 4; k++) { const t = r[c * 4 + k]; r[c * 4 + k] = r[k * 4 + c]; r[k * 4 + c] = t; }
  }
  // this = lhs * this.
  append(lhs) { this.raw = multiply(lhs.raw, this.raw); }
  prepend(rhs) { this.raw = multiply(this.raw, rhs.raw); }
  appendTranslation(x, y, z) { this.append(translation(x, y, z)); }
  prependTranslation(x, y, z) { this.prepend(translation(x, y, z)); }
  appendScale(x, y, z) { this.append(scaling(x, y, z)); }
  prependScale(x, y, z) { this.prepend(scaling(x, y, z)); }
  get determinant() { return determinant(this.raw); }
  invert() {
    const r = this.raw, inv = new Float64Array(16);
    const det = determinant(r);
    if (Math.abs(det) < 1e-12) return false;
    for (let row = 0; row < 4; row++) for (let col = 0; col < 4; col++) {
      inv[row * 4 + col] = ((row + col) % 2 ? -1 : 1) * minor(r, col, row) / det;
    }
    this.raw = inv;
    return true;
  }
  get position() { return new Vector3D(this.raw[12], this.raw[13], this.raw[14]); }
  transformVector(v) {
    const r = this.raw;
    return new Vector3D(r[0] * v.x + r[4] * v.y + r[8] * v.z + r[12], r[1] * v.x + r[5] * v.y + r[9] * v.z + r[13],
      r[2] * v.x + r[6] * v.y + r[10] * v.z + r[14], r[3] * v.x + r[7] * v.y + r[11] * v.z + r[15]);
  }
}

function multiply(a, b) {
  const out = new Float64Array(16);
  for (let c = 0; c < 4; c++) for (let r = 0; r < 4; r++) {
    let s = 0;
    for (let k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
    out[c * 4 + r] = s;
  }
  return out;
}
function translation(x, y, z) { const m = new Matrix3D(); m.raw[12] = x; m.raw[13] = y; m.raw[14] = z; return m; }
function scaling(x, y, z) { const m = new Matrix3D(); m.raw[0] = x; m.raw[5] = y; m.raw[10] = z; return m; }
// The determinant of the 3x3 matrix left without one column and one row (column-major like its
// source).
function minor(r, skipCol, skipRow) {
  const m = [];
  for (let c = 0; c < 4; c++) if (c !== skipCol) for (let k = 0; k < 4; k++) if (k !== skipRow) m.push(r[c * 4 + k]);
  return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}
function determinant(r) {
  let det = 0;
  for (let k = 0; k < 4; k++) det += (k % 2 ? -1 : 1) * r[k] * minor(r, 0, k);
  return det;
}

module.exports = { Point, Rectangle, Matrix, Vector3D, Matrix3D };
