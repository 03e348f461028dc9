// A small ray tracer: spheres on a ground sphere, one light, shadows and two levels of reflection,
// with a new vector for every intermediate result. The checksum is a hash of the pixels, each
// channel cut to 0..255.
'use strict';
const WIDTH = 1024;
const HEIGHT = 768;
const MAX_DEPTH = 2;
const AMBIENT = 0.1;

class Vec3 {
  constructor(x, y, z) { this.x = x; this.y = y; this.z = z; }
  add(o) { return new Vec3(this.x + o.x, this.y + o.y, this.z + o.z); }
  sub(o) { return new Vec3(this.x - o.x, this.y - o.y, this.z - o.z); }
  scale(s) { return new Vec3(this.x * s, this.y * s, this.z * s); }
  times(o) { return new Vec3(this.x * o.x, this.y * o.y, this.z * o.z); }
  dot(o) { return this.x * o.x + this.y * o.y + this.z * o.z; }
  normalized() { return this.scale(1 / Math.sqrt(this.dot(this))); }
}

class Ray {
  constructor(origin, direction) { this.origin = origin; this.direction = direction; }
  at(t) { return this.origin.add(this.direction.scale(t)); }
}

class Sphere {
  constructor(center, radius, color, reflectivity) {
    this.center = center; this.radius = radius; this.color = color; this.reflectivity = reflectivity;
  }
  // The nearest distance along the ray (direction of length 1) past a small margin, or -1.
  intersect(ray) {
    const offset = ray.origin.sub(this.center);
    const b = offset.dot(ray.direction);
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

class Hit {
  constructor(sphere, distance) { this.sphere = sphere; this.distance = distance; }
}

class Scene {
  constructor() {
    this.spheres = [new Sphere(new Vec3(0, -1000, 0), 999, new Vec3(0.8, 0.8, 0.7), 0.2)];
    for (let i = 0; i < 9; i++) {
      const angle = i * 0.7;
      const center = new Vec3(Math.cos(angle) * (1.2 + i * 0.25), 0.1 + (i % 3) * 0.45, 3 + Math.sin(angle) * 1.5);
      const color = new Vec3(0.3 + (i % 3) * 0.3, 0.9 - (i % 4) * 0.2, 0.2 + (i % 2) * 0.6);
      this.spheres.push(new Sphere(center, 0.35 + (i % 4) * 0.1, color, (i % 3) * 0.3));
    }
    this.light = new Vec3(-0.5, 1, -0.7).normalized();
  }
  nearest(ray) {
    let best = null;
    for (const sphere of this.spheres) {
      const t = sphere.intersect(ray);
      if (t > 0 && (best === null || t < best.distance)) best = new Hit(sphere, t);
    }
    return best;
  }
  shade(ray, depth) {
    const hit = this.nearest(ray);
    if (hit === null) {
      const sky = 0.5 + 0.5 * ray.direction.y;
      return new Vec3(0.4 * sky, 0.6 * sky, sky);
    }
    const point = ray.at(hit.distance);
    const normal = point.sub(hit.sphere.center).normalized();
    let light = AMBIENT;
    const facing = normal.dot(this.light);
    if (facing > 0 && this.nearest(new Ray(point, this.light)) === null) light += facing * (1 - AMBIENT);
    let color = hit.sphere.color.scale(light);
    const reflectivity = hit.sphere.reflectivity;
    if (reflectivity > 0 && depth < MAX_DEPTH) {
      const bounce = ray.direction.sub(normal.scale(2 * ray.direction.dot(normal)));
      color = color.scale(1 - reflectivity).add(this.shade(new Ray(point, bounce), depth + 1).scale(reflectivity));
    }
    return color;
  }
}

function channel(value) { return value >= 1 ? 255 : value <= 0 ? 0 : Math.floor(value * 255); }

function benchmark() {
  const scene = new Scene();
  const eye = new Vec3(0, 1, -3);
  let hash = 0;
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      const direction = new Vec3((x - WIDTH / 2) / HEIGHT, (HEIGHT / 2 - y) / HEIGHT - 0.15, 1).normalized();
      const color = scene.shade(new Ray(eye, direction), 0);
      hash = (hash * 31 + channel(color.x) * 65536 + channel(color.y) * 256 + channel(color.z)) % 1000000007;
    }
  }
  return String(hash);
}

module.exports = { benchmark };
