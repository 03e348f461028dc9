// The n-body simulation: the Sun and the four outer planets under their mutual gravity, advanced
// by a fixed time step (symplectic Euler). The checksum is the system's energy before and after.
package {
  public const SOLAR_MASS:Number = 4 * Math.PI * Math.PI;
  public const DAYS_PER_YEAR:Number = 365.24;
  public const STEPS:int = 3000000;

  public class Body {
    public var x:Number;
    public var y:Number;
    public var z:Number;
    public var vx:Number;
    public var vy:Number;
    public var vz:Number;
    public var mass:Number;

    public function Body(x:Number, y:Number, z:Number, vx:Number, vy:Number, vz:Number, mass:Number) {
      this.x = x;
      this.y = y;
      this.z = z;
      this.vx = vx * DAYS_PER_YEAR;
      this.vy = vy * DAYS_PER_YEAR;
      this.vz = vz * DAYS_PER_YEAR;
      this.mass = mass * SOLAR_MASS;
    }
  }

  public function makeSystem():Vector.<Body> {
    var bodies:Vector.<Body> = new Vector.<Body>();
    bodies.push(new Body(0, 0, 0, 0, 0, 0, 1));
    bodies.push(new Body(4.84143144246472090e+00, -1.16032004402742839e+00, -1.03622044471123109e-01,
                         1.66007664274403694e-03, 7.69901118419740425e-03, -6.90460016972063023e-05,
                         9.54791938424326609e-04));
    bodies.push(new Body(8.34336671824457987e+00, 4.12479856412430479e+00, -4.03523417114321381e-01,
                         -2.76742510726862411e-03, 4.99852801234917238e-03, 2.30417297573763929e-05,
                         2.85885980666130812e-04));
    bodies.push(new Body(1.28943695621391310e+01, -1.51111514016986312e+01, -2.23307578892655734e-01,
                         2.96460137564761618e-03, 2.37847173959480950e-03, -2.96589568540237556e-05,
                         4.36624404335156298e-05));
    bodies.push(new Body(1.53796971148509165e+01, -2.59193146099879641e+01, 1.79258772950371181e-01,
                         2.68067772490389322e-03, 1.62824170038242295e-03, -9.51592254519715870e-05,
                         5.15138902046611451e-05));
    // The Sun moves against the planets so that the total momentum is zero.
    var px:Number = 0;
    var py:Number = 0;
    var pz:Number = 0;
    for (var i:int = 0; i < bodies.length; i++) {
      var b:Body = bodies[i];
      px += b.vx * b.mass;
      py += b.vy * b.mass;
      pz += b.vz * b.mass;
    }
    bodies[0].vx = -px / SOLAR_MASS;
    bodies[0].vy = -py / SOLAR_MASS;
    bodies[0].vz = -pz / SOLAR_MASS;
    return bodies;
  }

  public function advance(bodies:Vector.<Body>, dt:Number):void {
    var n:int = bodies.length;
    for (var i:int = 0; i < n; i++) {
      var a:Body = bodies[i];
      for (var j:int = i + 1; j < n; j++) {
        var b:Body = bodies[j];
        var dx:Number = a.x - b.x;
        var dy:Number = a.y - b.y;
        var dz:Number = a.z - b.z;
        var distanceSquared:Number = dx * dx + dy * dy + dz * dz;
        var magnitude:Number = dt / (distanceSquared * Math.sqrt(distanceSquared));
        a.vx -= dx * b.mass * magnitude;
        a.vy -= dy * b.mass * magnitude;
        a.vz -= dz * b.mass * magnitude;
        b.vx += dx * a.mass * magnitude;
        b.vy += dy * a.mass * magnitude;
        b.vz += dz * a.mass * magnitude;
      }
    }
    for (var k:int = 0; k < n; k++) {
      var body:Body = bodies[k];
      body.x += dt * body.vx;
      body.y += dt * body.vy;
      body.z += dt * body.vz;
    }
  }

  public function energy(bodies:Vector.<Body>):Number {
    var e:Number = 0;
    var n:int = bodies.length;
    for (var i:int = 0; i < n; i++) {
      var a:Body = bodies[i];
      e += 0.5 * a.mass * (a.vx * a.vx + a.vy * a.vy + a.vz * a.vz);
      for (var j:int = i + 1; j < n; j++) {
        var b:Body = bodies[j];
        var dx:Number = a.x - b.x;
        var dy:Number = a.y - b.y;
        var dz:Number = a.z - b.z;
        e -= a.mass * b.mass / Math.sqrt(dx * dx + dy * dy + dz * dz);
      }
    }
    return e;
  }

  public function benchmark():String {
    var bodies:Vector.<Body> = makeSystem();
    var before:Number = energy(bodies);
    for (var step:int = 0; step < STEPS; step++) advance(bodies, 0.01);
    return before.toFixed(9) + " " + energy(bodies).toFixed(9);
  }
}
