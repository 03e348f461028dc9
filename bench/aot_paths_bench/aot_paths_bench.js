// The Node.js twin of aot_paths_bench.ls: the same kernels, printing name, nanoseconds per
// iteration and checksum.
'use strict';

const ROUNDS = 4000000;
const rounds = ROUNDS;
const SCALE = 1.25;
let offset = 0.5;
const PACKAGE_STEP = 3;
const PACKAGE_SCALE = 0.75;
const PACKAGE_LOW = 1;
const PACKAGE_HIGH = 4;
const PACKAGE_MASK = PACKAGE_LOW | PACKAGE_HIGH;
let packageCount = 0;

class Vec3 {
  constructor(x, y, z) { this.x = x; this.y = y; this.z = z; }
  dot(o) { return this.x * o.x + this.y * o.y + this.z * o.z; }
  minus(o) { return new Vec3(this.x - o.x, this.y - o.y, this.z - o.z); }
  scaled(s) { return new Vec3(this.x * s, this.y * s, this.z * s); }
  unit() { return this.scaled(1 / Math.sqrt(this.dot(this))); }
}

class Segment {
  constructor(start, end) { this.start = start; this.end = end; }
}

class Ball {
  constructor(center, radius) { this.center = center; this.radius = radius; }
  intersect(origin, direction) {
    const offset = origin.minus(this.center);
    const b = offset.dot(direction);
    const c = offset.dot(offset) - this.radius * this.radius;
    const discriminant = b * b - c;
    if (discriminant < 0) return -1;
    const root = Math.sqrt(discriminant);
    let t = -b - root;
    if (t > 1e-4) return t;
    t = -b + root;
    return t > 1e-4 ? t : -1;
  }
}

class Holder {
  constructor() { this.node = null; }
}

function packageFunctionConst() {
  let sum = 0;
  for (let i = 0; i < rounds; i++) sum += PACKAGE_STEP * PACKAGE_SCALE;
  return sum;
}

class Particle {
  constructor() { this.position = 0; this.speed = 1; this.alive = true; this.name = "p"; this.next = null; }
}

class ParticleHolder {
  constructor() { this.items = []; }
}

class Scaler {
  scaled(x, factor = 2, offset = 0.5) { return x * factor + offset; }
}

class Hooked {
  constructor() { this.base = 0.5; this.hook = (x) => this.add(x); }
  add(x) { return x + this.base; }
}

class Link {
  constructor(value, shared) { this.value = value; this.next = null; this.shared = shared; }
}

class Eased {
  constructor() { this.ease = function (t) { return t * t; }; }
}

class Tweened {
  constructor() { this._x = 0; this.y = 0; }
  get x() { return this._x; }
  set x(value) { this._x = value; }
}

class Counter {
  constructor() { this.count = 0; }
  step() { return this.count += 1; }
}
class DoubleCounter extends Counter {
  step() { return this.count += 2; }
}
class CounterHolder {
  constructor() { this.counter = new DoubleCounter(); }
}

class Square {
  constructor(side) { this.side = side; }
  area() { return this.side * this.side; }
}

class Disc {
  constructor(radius) { this.radius = radius; }
  area() { return 3 * this.radius * this.radius; }
}

class Step {
  constructor() { this.weight = 1; }
  apply(x) { return x; }
  weighted(x) { return x * this.weight; }
}
class AddStep extends Step {
  apply(x) { return x + this.weight; }
}
class ScaleStep extends Step {
  apply(x) { return x * 0.5; }
}
class NegateStep extends Step {
  apply(x) { return -x; }
}
class HalfStep extends Step {
  apply(x) { return x - 0.5 * this.weight; }
}
class StepPlan {
  constructor() { this.steps = []; this.x = 1; }
  run() {
    for (let i = 0; i < this.steps.length; i++) this.x = this.steps[i].apply(this.x);
  }
}

// lumio.geom's Point and Matrix as far as the kernels use them.
class Point {
  constructor(x = 0, y = 0) { this.x = x; this.y = y; }
  setTo(xa, ya) { this.x = xa; this.y = ya; }
}
class Matrix {
  constructor(a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0) {
    this.a = a; this.b = b; this.c = c; this.d = d; this.tx = tx; this.ty = ty;
  }
  transformPoint(point) {
    return new Point(this.tx + (this.a * point.x + this.c * point.y), this.ty + (this.d * point.y + this.b * point.x));
  }
  transformPointToOutput(point, output) {
    if (!output) return this.transformPoint(point);
    const px = point.x;
    const py = point.y;
    output.x = this.tx + (this.a * px + this.c * py);
    output.y = this.ty + (this.d * py + this.b * px);
    return output;
  }
}
class Tally {
  constructor() { this.total = 0; }
  add(x) {
    for (let i = 0; i < 2; i++) this.total = (this.total + x) | 0;
    return this.total;
  }
}
class Job {
  constructor(tally) { this.tally = tally; }
  run(x) { return x; }
}
class AddJob extends Job {
  run(x) { return this.tally.add(x) & 1023; }
}
class SubJob extends Job {
  run(x) { return this.tally.add(-x) & 1023; }
}
class MaskJob extends Job {
  run(x) { return this.tally.add(x & 7) & 1023; }
}
class ShiftJob extends Job {
  run(x) { return this.tally.add(x >> 1) & 1023; }
}

class Place {
  constructor(x, y) { this.x = x; this.y = y; }
}
class Spot extends Place {
  constructor(x, weight) { super(x, x * 0.5); this.weight = weight; }
}

class Record {
  constructor() { this.state = 0; }
  mark() { this.state |= 2; }
  clear() { this.state &= ~2; }
}
class Mixer {
  constructor() { this.weight = 0.25; this.low = -1; this.high = 1; }
  clamped(x) { return x < this.low ? this.low : x > this.high ? this.high : x; }
  mix(a, b) {
    const t = this.clamped(a * this.weight - b);
    const u = (a - b) * (1 - t) + (b - this.low) * (this.high - a) * this.weight;
    return a + (b - a) * t * this.weight + u * (t - this.weight) - (a + b) * (this.high - this.low) * 0.125;
  }
}
class BaseMarker {
  constructor() { this.first = 0; }
  mark(m) { this.first = m; }
}
class PairMarker extends BaseMarker {
  constructor() { super(); this.second = 0; }
  mark(m) {
    super.mark(m);
    this.second = m + 1;
  }
}
class Nest {
  depth(n) { return n <= 0 ? 0 : 1 + this.depth(n - 1); }
}
class Desk {
  constructor() { this.current = new Record(); this.count = 0; }
  suspend() { this.current.mark(); return this.current; }
  hold() { this.count++; this.current.clear(); return this.current; }
}

class Tolerance {}
Tolerance.epsilon = 1e-6;
class Gauge {
  constructor() { this.below = 0; }
  count(q) { if (q < Tolerance.epsilon) this.below++; }
}
class Ceiling {}
Ceiling.limit = 1e-5;
class Band {
  constructor() { this.weight = 0; }
  count(q) { if (q >= Tolerance.epsilon && q < Ceiling.limit) this.weight += offset; }
}

class Row {
  constructor() {
    this.nx = 0; this.ny = 0; this.r1x = 0; this.r1y = 0; this.r2x = 0; this.r2y = 0;
    this.tMass = 0; this.nMass = 0; this.friction = 0; this.bias = 0; this.jn = 0; this.jt = 0;
  }
}

class Kernels {
  loop() { let sum = 0; for (let i = 0; i < rounds; i++) sum += i; return sum; }
  fileConst() { let sum = 0; for (let i = 0; i < rounds; i++) sum += SCALE; return sum; }
  fileVar() { let sum = 0; for (let i = 0; i < rounds; i++) sum += offset; return sum; }
  mathConst() { let sum = 0; for (let i = 0; i < rounds; i++) sum += Math.PI; return sum; }
  ownStatic() { let sum = 0; for (let i = 0; i < rounds; i++) sum += Kernels.step + Kernels.LIMIT; return sum; }
  mathSqrt() { let sum = 0; for (let i = 0; i < rounds; i++) sum += Math.sqrt(i); return sum; }
  mathRounding() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const x = i * 0.37 - 1000;
      sum += Math.floor(x) + Math.ceil(x) + Math.round(x) + Math.abs(x);
    }
    return sum;
  }
  mathMinMax() { let sum = 0; for (let i = 0; i < rounds; i++) sum += Math.min(i, 1000) + Math.max(i * 0.5, 10); return sum; }
  mathTrig() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const a = i * 0.001;
      sum += Math.sin(a) * Math.cos(a) + Math.atan2(a, 2) + Math.pow(a, 2);
    }
    return Math.round(sum);
  }
  newSegment() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const segment = new Segment(new Vec3(i, 1, 2), new Vec3(2, i, 1));
      sum += segment.start.x - segment.end.z;
    }
    return sum;
  }
  newVec3() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) { const v = new Vec3(i, 1, 2); sum += v.x + v.z; }
    return sum;
  }
  defaultArguments() {
    const scaler = new Scaler();
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += scaler.scaled(i);
    return sum;
  }
  newDefaults() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) { const p = new Particle(); sum += p.position + p.speed; }
    return sum;
  }
  vectorIntExpr() {
    const v = new Int32Array(1024);
    for (let k = 0; k < 1024; k++) v[k] = k;
    let sum = 0;
    for (let r = 0; r < rounds; r += 1024) for (let i = 1; i <= 1024; i++) sum += v[i - 1];
    return sum;
  }
  vectorNumberExpr() {
    const v = new Float64Array(1025);
    for (let r = 0; r < rounds; r += 1024) for (let i = 0; i < 1024; i++) v[i + 1] = v[i] * 0.5 + 1;
    return v[1024];
  }
  objectVectorExpr() {
    const v = [];
    for (let k = 0; k < 1025; k++) v.push(new Particle());
    let sum = 0;
    for (let r = 0; r < rounds; r += 1024) {
      for (let i = 1; i <= 1024; i++) {
        const p = v[i - 1];
        v[i - 1] = v[i];
        v[i] = p;
        sum += p.speed;
      }
    }
    return sum;
  }
  intRemainder() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) { const r = i % 7; sum = (sum + r) | 0; }
    return sum;
  }
  bytesFloats() {
    const view = new DataView(new ArrayBuffer(4096));
    let sum = 0;
    for (let r = 0; r < rounds; r += 512) {
      let position = 0;
      for (let i = 0; i < 512; i++, position += 4) view.setFloat32(position, i * 0.5, true);
      position = 0;
      for (let i = 0; i < 512; i++, position += 4) sum += view.getFloat32(position, true);
    }
    return sum;
  }
  vectorLength() {
    const v = new Array(16).fill(null);
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += v.length;
    return sum;
  }
  objectEquals() {
    const a = new Particle();
    const b = new Particle();
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const other = (i & 1) === 0 ? a : b;
      if (other == a) sum = (sum + 1) | 0;
    }
    return sum;
  }
  runtimeName() {
    const target = {x: 0, y: 0};
    const names = ["x", "y"];
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const name = names[i & 1];
      target[name] = i * 0.5;
      sum += target[name];
    }
    return sum;
  }
  methodValue() {
    const holder = new Hooked();
    let sum = 0;
    for (let i = 0; i < rounds; i++) { const f = holder.add; sum += f.call(holder, i); }
    return sum;
  }
  localClosureCall() {
    const holder = new Hooked();
    const f = holder.add.bind(holder);
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += f(i);
    return sum;
  }
  functionSlotCall() {
    const holder = new Hooked();
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += holder.hook(i);
    return sum;
  }
  deadCycles() {
    const shared = new Link(1, null);
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const a = new Link(i, shared);
      const b = new Link(2, shared);
      a.next = b;
      b.next = a;
      sum += a.next.value + b.next.shared.value;
    }
    return sum;
  }
  closureFieldCall() {
    const holder = new Eased();
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += holder.ease(i * 0.001);
    return Math.round(sum);
  }
  computedStore() {
    const target = new Tweened();
    const names = ["x", "y"];
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      target[names[i & 1]] = i * 0.5;
      sum += target.x + target.y;
    }
    return sum;
  }
  interfaceCall() {
    const shapes = [new Square(2), new Disc(1)];
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += shapes[i & 1].area();
    return sum;
  }
  isAsChecks() {
    const shapes = [new Square(2), new Disc(1)];
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const shape = shapes[i & 1];
      if (shape instanceof Square) sum += shape.side;
      const disc = shape instanceof Disc ? shape : null;
      if (disc != null) sum += disc.radius;
    }
    return sum;
  }
  packageConst() { let sum = 0; for (let i = 0; i < rounds; i++) sum += PACKAGE_STEP * PACKAGE_SCALE; return sum; }
  vectorPush() {
    const v = [];
    const p = new Particle();
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      v.push(p);
      if (v.length == 1024) {
        sum += v.length;
        v.length = 0;
      }
    }
    return sum + v.length;
  }
  fieldOverrideCall() {
    const holder = new CounterHolder();
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += holder.counter.step();
    return sum;
  }
  smallMethod() {
    const v = new Vec3(1, 2, 3);
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += v.dot(v);
    return sum;
  }
  numberRemainder() { let sum = 0; for (let i = 0; i < rounds; i++) sum += (i - 100) % 7; return sum; }
  packageComputedConst() { let sum = 0; for (let i = 0; i < rounds; i++) sum += i & PACKAGE_MASK; return sum; }
  inheritedCall() {
    const steps = [new AddStep(), new ScaleStep(), new NegateStep(), new HalfStep()];
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += steps[i & 3].weighted(0.5);
    return sum;
  }
  queueMove() {
    let from = new Holder();
    let to = new Holder();
    for (let k = 3; k >= 0; k--) {
      const made = new Link(k, null);
      made.next = from.node;
      from.node = made;
    }
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const head = from.node;
      from.node = head.next;
      head.next = null;
      if (to.node === null) {
        to.node = head;
      } else {
        let last = to.node;
        while (last.next !== null) last = last.next;
        last.next = head;
      }
      sum += head.value;
      if (from.node === null) {
        const swap = from;
        from = to;
        to = swap;
      }
    }
    return sum;
  }
  engineSetTo() {
    const p = new Point();
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      p.setTo(i, 0.5);
      sum += p.x + p.y;
    }
    return sum;
  }
  engineTransform() {
    const m = new Matrix(1, 0, 0, 1, 0.25, 0.5);
    const p = new Point(1, 2);
    const out = new Point();
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      m.transformPointToOutput(p, out);
      sum += out.x + out.y;
    }
    return sum;
  }
  intComparatorSort() {
    const values = new Array(16).fill(0);
    const byDifference = (a, b) => a - b;
    let seed = 12345;
    let sum = 0;
    for (let done = 0; done < rounds; done += 16) {
      for (let k = 0; k < 16; k++) {
        seed = (seed * 16807) % 2147483647;
        values[k] = seed & 0xFFFF;
      }
      values.sort(byDifference);
      sum += values[0] + values[15];
    }
    return sum;
  }
  ballIntersect() {
    const ball = new Ball(new Vec3(0, 0, 3), 1);
    const origin = new Vec3(0, 0, 0);
    const hitting = new Vec3(0, 0, 1);
    const missing = new Vec3(0.8, 0.6, 0);
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += ball.intersect(origin, (i & 1) == 0 ? hitting : missing);
    return sum;
  }
  heldPastBranch() {
    const center = new Vec3(1, 1, 1);
    const light = new Vec3(0, 0.6, 0.8);
    const point = new Vec3(3, 2, 1);
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const normal = point.minus(center).unit();
      const facing = normal.dot(light);
      if ((i & 1) == 0) sum += facing;
      else sum -= normal.dot(point);
      sum += normal.z;
    }
    return sum;
  }
  keptDifference() {
    const a = new Vec3(3, 2, 1);
    const kept = new Segment(a, new Vec3(1, 1, 1));
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      kept.end = a.minus(kept.end);
      sum += kept.end.x;
    }
    return sum;
  }
  otherStatic() {
    const gauge = new Gauge();
    for (let i = 0; i < rounds; i++) gauge.count((i & 1023) * 1e-8);
    return gauge.below;
  }
  severalNames() {
    const band = new Band();
    for (let i = 0; i < rounds; i++) band.count((i & 1023) * 2e-8);
    return band.weight;
  }
  countPackage() { ++packageCount; }
  packageVarCount() {
    packageCount = 0;
    for (let i = 0; i < rounds; i++) this.countPackage();
    return packageCount;
  }
  fieldVectorLoop() {
    const plan = new StepPlan();
    for (let k = 0; k < 64; k++) plan.steps.push(k % 2 == 0 ? new AddStep() : new HalfStep());
    for (let r = 0; r < rounds; r += 64) plan.run();
    return plan.x;
  }
  vectorMerge() {
    const n = 256;
    const actives = new Int32Array(n);
    const depths = new Float64Array(n);
    let from = new Int32Array(n);
    let to = new Int32Array(n);
    let seed = 12345;
    for (let k = 0; k < n; k++) {
      seed = (seed * 69069 + 1) & 0x7fffffff;
      actives[k] = seed & 1;
      depths[k] = ((seed >> 8) % 1000) * 0.001;
    }
    let sum = 0;
    for (let done = 0; done < rounds; done += n * 8) {
      for (let k = 0; k < n; k++) from[k] = k;
      for (let run = 1; run < n; run *= 2) {
        let out = 0;
        for (let start = 0; start < n; start += 2 * run) {
          let left = start;
          let right = start + run;
          const lend = right;
          const rend = right + run;
          while (left < lend && right < rend) {
            const a = from[left];
            const b = from[right];
            if (actives[a] === 0 || (actives[b] !== 0 && depths[a] < depths[b])) {
              to[out++] = a;
              left++;
            } else {
              to[out++] = b;
              right++;
            }
          }
          while (left < lend) to[out++] = from[left++];
          while (right < rend) to[out++] = from[right++];
        }
        const swap = from;
        from = to;
        to = swap;
      }
      sum += from[0] + from[n - 1] * 2;
    }
    return sum;
  }
  finalCall() {
    const mixer = new Mixer();
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += mixer.mix(i & 15, 0.5);
    return sum;
  }
  superCall() {
    const marker = new PairMarker();
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      marker.mark(i & 15);
      sum += marker.first + marker.second;
    }
    return sum;
  }
  recursiveCalls() {
    const nest = new Nest();
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += nest.depth(i & 7);
    return sum;
  }
  smallFramedCalls() {
    const desk = new Desk();
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const record = (i & 1) == 0 ? desk.suspend() : desk.hold();
      sum += record.state;
    }
    return sum + desk.count;
  }
  heldTemporary() {
    const origin = new Vec3(3, 2, 1);
    const center = new Vec3(1, 1, 1);
    const direction = new Vec3(0, 0.6, 0.8);
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const offset = origin.minus(center);
      sum += offset.dot(direction) - offset.dot(offset);
    }
    return sum;
  }
  overriddenCalls() {
    const steps = [new AddStep(), new ScaleStep(), new NegateStep(), new HalfStep()];
    let x = 1;
    for (let i = 0; i < rounds; i++) x = steps[i & 3].apply(x);
    return x;
  }
  overriddenJobCalls() {
    const tally = new Tally();
    const jobs = [new AddJob(tally), new SubJob(tally), new MaskJob(tally), new ShiftJob(tally)];
    let x = 1;
    for (let i = 0; i < rounds; i++) x = jobs[i & 3].run((x + i) | 0);
    return x;
  }
  newDerived() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const made = new Spot(i & 15, i & 3);
      sum += made.y + made.weight;
    }
    return sum;
  }
  lengthBoundLoop() {
    const v = [];
    for (let k = 0; k < 64; k++) v.push(new Particle());
    let sum = 0;
    for (let r = 0; r < rounds; r += 64) {
      for (let i = 0; i < v.length; i++) sum += v[i].speed;
    }
    return sum;
  }
  newTypedVector() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const made = [];
      sum += made.length + 1;
    }
    return sum;
  }
  vectorShift() {
    const queue = [];
    for (let k = 0; k < 16; k++) queue.push(new Particle());
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const first = queue.shift();
      sum += first.speed;
      queue.push(first);
    }
    return sum;
  }
  smallVectorHolders() {
    const p = new Particle();
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const holder = new ParticleHolder();
      holder.items.push(p);
      holder.items.push(p);
      sum += holder.items.length + holder.items[1].speed;
    }
    return sum;
  }
  smallIntVectors() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const v = [];
      v.push(i & 255);
      v.push(1);
      v.push(2);
      sum += v[0] + v[2];
    }
    return sum;
  }
  triangleIndex() {
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const j = i & 1023;
      sum += ((i + j) * (i + j + 1)) >> 1;
    }
    return sum;
  }
  wideRemainder() {
    let seed = 42;
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      seed = (seed * 16807) % 2147483647;
      sum += seed;
    }
    return sum;
  }
  vectorNumberSum() {
    const v = new Float64Array(1024);
    for (let k = 0; k < 1024; k++) v[k] = k * 0.5;
    let sum = 0;
    for (let r = 0; r < rounds; r += 1024) for (let i = 0; i < 1024; i++) sum += v[i];
    return sum;
  }
  nodeMoves() {
    let from = new Holder();
    let to = new Holder();
    from.node = new Link(1, null);
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const moving = from.node;
      from.node = null;
      to.node = moving;
      sum += moving.value;
      const swap = from;
      from = to;
      to = swap;
    }
    return sum;
  }
  ringWalk() {
    const walker = new Holder();
    const first = new Link(0, null);
    let last = first;
    for (let k = 1; k < 4; k++) {
      last.next = new Link(k, null);
      last = last.next;
    }
    last.next = first;
    walker.node = first;
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      walker.node = walker.node.next;
      sum += walker.node.value;
    }
    return sum;
  }
  vectorRows() {
    const rows = new Float64Array(64 * 12);
    for (let k = 0; k < 64; k++) {
      const at = k * 12;
      rows[at] = 0.6;
      rows[at + 1] = 0.8;
      for (let e = 2; e < 12; e++) rows[at + e] = 0.1 + 0.05 * e + 0.01 * k;
    }
    for (let r = 0; r < rounds; r += 64) {
      let v1x = 0.5, v1y = -1, w1 = 0.1, v2x = -0.25, v2y = 0.75, w2 = -0.2;
      for (let at = 0; at < 64 * 12; at += 12) {
        const nx = rows[at];
        const ny = rows[at + 1];
        let vx = v2x - rows[at + 5] * w2 - (v1x - rows[at + 3] * w1);
        let vy = v2y + rows[at + 4] * w2 - (v1y + rows[at + 2] * w1);
        let old = rows[at + 11];
        let j = old - rows[at + 6] * (vy * nx - vx * ny);
        const max = rows[at + 8] * rows[at + 10];
        if (j > max) j = max; else if (j < -max) j = -max;
        rows[at + 11] = j;
        j -= old;
        let jx = -ny * j;
        let jy = nx * j;
        v2x += jx; v2y += jy; v1x -= jx; v1y -= jy;
        w2 += (rows[at + 4] * jy - rows[at + 5] * jx) * 0.5;
        w1 -= (rows[at + 2] * jy - rows[at + 3] * jx) * 0.5;
        vx = v2x - rows[at + 5] * w2 - (v1x - rows[at + 3] * w1);
        vy = v2y + rows[at + 4] * w2 - (v1y + rows[at + 2] * w1);
        old = rows[at + 10];
        j = old - rows[at + 7] * (vx * nx + vy * ny - rows[at + 9]);
        if (j < 0) j = 0;
        rows[at + 10] = j;
        j -= old;
        jx = nx * j;
        jy = ny * j;
        v2x += jx; v2y += jy; v1x -= jx; v1y -= jy;
        w2 += (rows[at + 4] * jy - rows[at + 5] * jx) * 0.5;
        w1 -= (rows[at + 2] * jy - rows[at + 3] * jx) * 0.5;
      }
    }
    let sum = 0;
    for (let at = 0; at < 64 * 12; at += 12) sum += rows[at + 10] + rows[at + 11];
    return sum;
  }
  recordRows() {
    const records = [];
    for (let k = 0; k < 64; k++) {
      const row = new Row();
      row.nx = 0.6;
      row.ny = 0.8;
      row.r1x = 0.1 + 0.05 * 2 + 0.01 * k;
      row.r1y = 0.1 + 0.05 * 3 + 0.01 * k;
      row.r2x = 0.1 + 0.05 * 4 + 0.01 * k;
      row.r2y = 0.1 + 0.05 * 5 + 0.01 * k;
      row.tMass = 0.1 + 0.05 * 6 + 0.01 * k;
      row.nMass = 0.1 + 0.05 * 7 + 0.01 * k;
      row.friction = 0.1 + 0.05 * 8 + 0.01 * k;
      row.bias = 0.1 + 0.05 * 9 + 0.01 * k;
      row.jn = 0.1 + 0.05 * 10 + 0.01 * k;
      row.jt = 0.1 + 0.05 * 11 + 0.01 * k;
      records.push(row);
    }
    for (let r = 0; r < rounds; r += 64) {
      let v1x = 0.5, v1y = -1, w1 = 0.1, v2x = -0.25, v2y = 0.75, w2 = -0.2;
      for (let k = 0; k < 64; k++) {
        const row = records[k];
        const nx = row.nx;
        const ny = row.ny;
        let vx = v2x - row.r2y * w2 - (v1x - row.r1y * w1);
        let vy = v2y + row.r2x * w2 - (v1y + row.r1x * w1);
        let old = row.jt;
        let j = old - row.tMass * (vy * nx - vx * ny);
        const max = row.friction * row.jn;
        if (j > max) j = max; else if (j < -max) j = -max;
        row.jt = j;
        j -= old;
        let jx = -ny * j;
        let jy = nx * j;
        v2x += jx; v2y += jy; v1x -= jx; v1y -= jy;
        w2 += (row.r2x * jy - row.r2y * jx) * 0.5;
        w1 -= (row.r1x * jy - row.r1y * jx) * 0.5;
        vx = v2x - row.r2y * w2 - (v1x - row.r1y * w1);
        vy = v2y + row.r2x * w2 - (v1y + row.r1x * w1);
        old = row.jn;
        j = old - row.nMass * (vx * nx + vy * ny - row.bias);
        if (j < 0) j = 0;
        row.jn = j;
        j -= old;
        jx = nx * j;
        jy = ny * j;
        v2x += jx; v2y += jy; v1x -= jx; v1y -= jy;
        w2 += (row.r2x * jy - row.r2y * jx) * 0.5;
        w1 -= (row.r1x * jy - row.r1y * jx) * 0.5;
      }
    }
    let sum = 0;
    for (let k = 0; k < 64; k++) sum += records[k].jn + records[k].jt;
    return sum;
  }
  deadLinkCycles() {
    const shared = new Link(1, null);
    let sum = 0;
    for (let i = 0; i < rounds; i++) {
      const a = new Link(i, shared);
      const b = new Link(2, a);
      const c = new Link(3, b);
      a.next = c;
      sum += a.next.shared.value + c.shared.shared.value;
    }
    return sum;
  }
  returnedTemporary() {
    const a = new Vec3(3, 2, 1);
    const b = new Vec3(1, 1, 1);
    let sum = 0;
    for (let i = 0; i < rounds; i++) sum += a.minus(b).dot(a);
    return sum;
  }
}
Kernels.step = 0.25;
Kernels.LIMIT = 1000;

function time(name, kernel) {
  kernel();
  const start = Date.now();
  const result = kernel();
  const ms = Date.now() - start;
  console.log(name, Math.round(ms * 10000000 / ROUNDS) / 10, result);
}

const kernels = new Kernels();
for (const name of ["loop", "fileConst", "fileVar", "mathConst", "ownStatic", "mathSqrt", "mathRounding", "mathMinMax",
                    "mathTrig", "newVec3", "newDefaults", "vectorIntExpr", "vectorNumberExpr", "objectVectorExpr",
                    "intRemainder",
                    "numberRemainder", "bytesFloats", "vectorLength", "objectEquals", "runtimeName", "defaultArguments",
                    "methodValue", "localClosureCall", "functionSlotCall", "deadCycles", "closureFieldCall", "computedStore",
                    "interfaceCall", "isAsChecks", "packageConst", "vectorPush", "fieldOverrideCall", "smallMethod"]) {
  time(name, () => kernels[name]());
}
time("packageFunctionConst", packageFunctionConst);
for (const name of ["vectorNumberSum", "nodeMoves", "returnedTemporary", "packageComputedConst", "wideRemainder",
                    "overriddenCalls", "newTypedVector", "vectorShift", "smallVectorHolders", "smallIntVectors",
                    "triangleIndex", "newSegment",
                    "inheritedCall", "queueMove", "engineSetTo", "engineTransform",
                    "overriddenJobCalls", "newDerived", "lengthBoundLoop", "heldTemporary",
                    "intComparatorSort", "smallFramedCalls", "packageVarCount",
                    "ballIntersect", "ringWalk", "recursiveCalls", "deadLinkCycles", "otherStatic", "vectorRows",
                    "recordRows", "keptDifference", "severalNames", "finalCall", "heldPastBranch", "superCall", "vectorMerge",
                    "fieldVectorLoop"]) {
  time(name, () => kernels[name]());
}
