// A small ray tracer: spheres on a ground sphere, one light, shadows and two levels of reflection,
// with a new vector for every intermediate result. The checksum is a hash of the pixels, each
// channel cut to 0..255.
package {
  public const WIDTH:int = 1024;
  public const HEIGHT:int = 768;
  public const MAX_DEPTH:int = 2;
  public const AMBIENT:Number = 0.1;

  public class Vec3 {
    public var x:Number;
    public var y:Number;
    public var z:Number;
    public function Vec3(x:Number, y:Number, z:Number) {
      this.x = x;
      this.y = y;
      this.z = z;
    }
    public function add(o:Vec3):Vec3 { return new Vec3(x + o.x, y + o.y, z + o.z); }
    public function sub(o:Vec3):Vec3 { return new Vec3(x - o.x, y - o.y, z - o.z); }
    public function scale(s:Number):Vec3 { return new Vec3(x * s, y * s, z * s); }
    public function times(o:Vec3):Vec3 { return new Vec3(x * o.x, y * o.y, z * o.z); }
    public function dot(o:Vec3):Number { return x * o.x + y * o.y + z * o.z; }
    public function normalized():Vec3 { return scale(1 / Math.sqrt(dot(this))); }
  }

  public class Ray {
    public var origin:Vec3;
    public var direction:Vec3;
    public function Ray(origin:Vec3, direction:Vec3) {
      this.origin = origin;
      this.direction = direction;
    }
    public function at(t:Number):Vec3 { return origin.add(direction.scale(t)); }
  }

  public class Sphere {
    public var center:Vec3;
    public var radius:Number;
    public var color:Vec3;
    public var reflectivity:Number;
    public function Sphere(center:Vec3, radius:Number, color:Vec3, reflectivity:Number) {
      this.center = center;
      this.radius = radius;
      this.color = color;
      this.reflectivity = reflectivity;
    }
    // The nearest distance along the ray (direction of length 1) past a small margin, or -1.
    public function intersect(ray:Ray):Number {
      var offset:Vec3 = ray.origin.sub(center);
      var b:Number = offset.dot(ray.direction);
      var c:Number = offset.dot(offset) - radius * radius;
      var discriminant:Number = b * b - c;
      if (discriminant < 0) return -1;
      var root:Number = Math.sqrt(discriminant);
      var t:Number = -b - root;
      if (t > 1e-4) return t;
      t = -b + root;
      return t > 1e-4 ? t : -1;
    }
  }

  public class Hit {
    public var sphere:Sphere;
    public var distance:Number;
    public function Hit(sphere:Sphere, distance:Number) {
      this.sphere = sphere;
      this.distance = distance;
    }
  }

  public class Scene {
    public var spheres:Vector.<Sphere> = new Vector.<Sphere>();
    public var light:Vec3;
    public function Scene() {
      spheres.push(new Sphere(new Vec3(0, -1000, 0), 999, new Vec3(0.8, 0.8, 0.7), 0.2));
      for (var i:int = 0; i < 9; i++) {
        var angle:Number = i * 0.7;
        var center:Vec3 = new Vec3(Math.cos(angle) * (1.2 + i * 0.25), 0.1 + (i % 3) * 0.45, 3 + Math.sin(angle) * 1.5);
        var color:Vec3 = new Vec3(0.3 + (i % 3) * 0.3, 0.9 - (i % 4) * 0.2, 0.2 + (i % 2) * 0.6);
        spheres.push(new Sphere(center, 0.35 + (i % 4) * 0.1, color, (i % 3) * 0.3));
      }
      light = new Vec3(-0.5, 1, -0.7).normalized();
    }
    public function nearest(ray:Ray):Hit {
      var best:Hit = null;
      for (var i:int = 0; i < spheres.length; i++) {
        var sphere:Sphere = spheres[i];
        var t:Number = sphere.intersect(ray);
        if (t > 0 && (best == null || t < best.distance)) best = new Hit(sphere, t);
      }
      return best;
    }
    public function shade(ray:Ray, depth:int):Vec3 {
      var hit:Hit = nearest(ray);
      if (hit == null) {
        var sky:Number = 0.5 + 0.5 * ray.direction.y;
        return new Vec3(0.4 * sky, 0.6 * sky, sky);
      }
      var point:Vec3 = ray.at(hit.distance);
      var normal:Vec3 = point.sub(hit.sphere.center).normalized();
      var brightness:Number = AMBIENT;
      var facing:Number = normal.dot(light);
      if (facing > 0 && nearest(new Ray(point, light)) == null) brightness += facing * (1 - AMBIENT);
      var color:Vec3 = hit.sphere.color.scale(brightness);
      var reflectivity:Number = hit.sphere.reflectivity;
      if (reflectivity > 0 && depth < MAX_DEPTH) {
        var bounce:Vec3 = ray.direction.sub(normal.scale(2 * ray.direction.dot(normal)));
        color = color.scale(1 - reflectivity).add(shade(new Ray(point, bounce), depth + 1).scale(reflectivity));
      }
      return color;
    }
  }

  public function channel(value:Number):int {
    return value >= 1 ? 255 : value <= 0 ? 0 : int(Math.floor(value * 255));
  }

  public function benchmark():String {
    var scene:Scene = new Scene();
    var eye:Vec3 = new Vec3(0, 1, -3);
    var hash:Number = 0;
    for (var y:int = 0; y < HEIGHT; y++) {
      for (var x:int = 0; x < WIDTH; x++) {
        var direction:Vec3 = new Vec3((x - WIDTH / 2) / HEIGHT, (HEIGHT / 2 - y) / HEIGHT - 0.15, 1).normalized();
        var color:Vec3 = scene.shade(new Ray(eye, direction), 0);
        hash = (hash * 31 + channel(color.x) * 65536 + channel(color.y) * 256 + channel(color.z)) % 1000000007;
      }
    }
    return String(hash);
  }
}
