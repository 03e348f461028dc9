// Mass, inertia and gravity mass as script code sets and reads them: a table of bodies, each built
// one way, read through every property (derived from the shapes, fixed by a write, scaled gravity,
// the modes' null rules, locked movement and rotation, static and kinematic types); the zero cases
// (no shapes, zero density, a mass or inertia set to 0) whose inverse is infinite; the material
// presets' densities in a box's mass; the centre-of-mass and constraint-velocity views; and a write
// of an unchanged value, which still wakes the body.
package {
  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.GravMassMode;
  import vodi.phys.InertiaMode;
  import vodi.phys.MassMode;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class mass_modes extends Sprite {
    // A 20 x 10 box (area 200, inertia per unit mass 500 / 12) at the origin and a circle of radius
    // 10 (area 100 pi) centred at (30, 0), both of density 1 (0.001 inside the engine).
    private static function body(type:BodyType = null, circle:Boolean = false, material:Material = null):Body {
      var b:Body = new Body(type);
      b.shapes.add(new Polygon(Polygon.box(20, 10), material));
      if (circle) b.shapes.add(new Circle(10, Vec2.weak(30, 0), material));
      return b;
    }

    private static function readings(b:Body):String {
      return ["mass", b.mass, b.massMode, "inertia", b.inertia, b.inertiaMode, "grav", b.gravMass, b.gravMassMode,
              "scale", b.gravMassScale, "constraint", b.constraintMass, b.constraintInertia, "com", b.localCOM.x,
              b.localCOM.y].join(" ");
    }

    public function mass_modes() {
      var cases:Array = [
        ["no shapes", function():Body { return new Body(); }],
        ["box", function():Body { return body(); }],
        ["box and circle", function():Body { return body(null, true); }],
        ["zero density", function():Body { return body(null, false, new Material(0, 1, 2, 0)); }],
        ["mass 5", function():Body { var b:Body = body(); b.mass = 5; return b; }],
        ["mass 0", function():Body { var b:Body = body(); b.mass = 0; return b; }],
        ["negative mass", function():Body { var b:Body = body(); b.mass = -2; return b; }],
        ["inertia 7", function():Body { var b:Body = body(); b.inertia = 7; return b; }],
        ["inertia 0", function():Body { var b:Body = body(); b.inertia = 0; return b; }],
        ["scale 2", function():Body { var b:Body = body(); b.gravMassScale = 2; return b; }],
        ["scale 2 then mass 5", function():Body { var b:Body = body(); b.gravMassScale = 2; b.mass = 5; return b; }],
        ["mass 6 then gravMass 3", function():Body { var b:Body = body(); b.mass = 6; b.gravMass = 3; return b; }],
        ["gravMass 3 then mass back to DEFAULT", function():Body {
          var b:Body = body(); b.mass = 6; b.gravMass = 3; b.massMode = MassMode.DEFAULT; return b; }],
        ["FIXED before any read", function():Body { var b:Body = body(); b.massMode = MassMode.FIXED; return b; }],
        ["FIXED after a read", function():Body { var b:Body = body(); b.mass; b.massMode = MassMode.FIXED; return b; }],
        ["FIXED after a read, shape added", function():Body {
          var b:Body = body(); b.mass; b.massMode = MassMode.FIXED; b.shapes.add(new Circle(10)); return b; }],
        ["mass 5 then DEFAULT", function():Body { var b:Body = body(); b.mass = 5; b.massMode = MassMode.DEFAULT; return b; }],
        ["massMode null", function():Body { var b:Body = body(); b.mass; b.massMode = null; return b; }],
        ["inertia 7 then inertiaMode null", function():Body { var b:Body = body(); b.inertia = 7; b.inertiaMode = null; return b; }],
        ["inertiaMode FIXED, shape added", function():Body {
          var b:Body = body(); b.inertia; b.inertiaMode = InertiaMode.FIXED; b.shapes.add(new Circle(10)); return b; }],
        ["gravMassMode null", function():Body { var b:Body = body(); b.gravMass; b.gravMassMode = null; return b; }],
        ["gravMassMode SCALED", function():Body { var b:Body = body(); b.gravMassMode = GravMassMode.SCALED; return b; }],
        ["no movement", function():Body { var b:Body = body(); b.allowMovement = false; return b; }],
        ["no rotation", function():Body { var b:Body = body(); b.allowRotation = false; return b; }],
        ["static", function():Body { return body(BodyType.STATIC); }],
        ["kinematic", function():Body { return body(BodyType.KINEMATIC); }],
        ["dynamic made static", function():Body { var b:Body = body(); b.mass; b.type = BodyType.STATIC; return b; }],
        ["static with mass 5", function():Body { var b:Body = body(BodyType.STATIC); b.mass = 5; return b; }],
      ];
      for each (var c:Array in cases) trace(c[0] + ":", readings(c[1]()));

      // The material presets' densities reach the box's mass and inertia (density / 1000 per px^2).
      var presets:Array = [["wood", Material.wood()], ["steel", Material.steel()], ["ice", Material.ice()],
                           ["rubber", Material.rubber()], ["glass", Material.glass()], ["sand", Material.sand()]];
      for each (var p:Array in presets) {
        var made:Body = body(null, false, p[1]);
        trace(p[0] + " box: mass", made.mass, "inertia", made.inertia, "mass / 0.2", made.mass / 0.2);
      }

      // What a setter returns is what its getter gives afterwards.
      var b:Body = body();
      trace("setters return the getters:", (b.mass = 3) == b.mass, (b.gravMassScale = 4) == b.gravMassScale,
            b.gravMass, b.massMode == MassMode.FIXED, b.gravMassMode == GravMassMode.SCALED);

      // The views: one object each, read-only, following the body; writes reach nothing in it.
      var moved:Body = body(null, true);
      var local:Vec2 = moved.localCOM;
      var world:Vec2 = moved.worldCOM;
      moved.position = Vec2.weak(100, 50);
      moved.rotation = Math.PI / 2;
      trace("views: same objects", local === moved.localCOM, world === moved.worldCOM, "local", local.x, local.y,
            "world", Math.round(world.x * 1e9) / 1e9, Math.round(world.y * 1e9) / 1e9, "immutable",
            local.vpp_inner._immutable, world.vpp_inner._immutable);
      var cv:Vec3 = moved.constraintVelocity;
      moved.velocity = Vec2.weak(1, 2);
      moved.kinematicVel = Vec2.weak(3, 4);
      moved.angularVel = 5;
      moved.kinAngVel = 6;
      trace("constraint velocity:", cv.x, cv.y, cv.z, "same object", cv === moved.constraintVelocity);
      cv.x = 100;
      trace("written constraint velocity reads back", cv.x, "body velocity", moved.velocity.x);
      var shapeless:Body = new Body();
      shapeless.shapes.add(new Circle(1, Vec2.weak(4, 5), new Material(0, 1, 2, 0)));
      trace("centre without mass stays:", shapeless.localCOM.x, shapeless.localCOM.y);

      // In a space every write wakes the body, even one that changes nothing; a read does not.
      var space:Space = new Space();
      var sleeper:Body = body();
      sleeper.space = space;
      var writes:Array = [["read mass", function():void { sleeper.mass; }],
                          ["mass = mass", function():void { sleeper.mass = sleeper.mass; }],
                          ["massMode = massMode", function():void { sleeper.massMode = sleeper.massMode; }],
                          ["inertia = inertia", function():void { sleeper.inertia = sleeper.inertia; }],
                          ["inertiaMode = inertiaMode", function():void { sleeper.inertiaMode = sleeper.inertiaMode; }],
                          ["gravMass = gravMass", function():void { sleeper.gravMass = sleeper.gravMass; }],
                          ["gravMassMode = gravMassMode", function():void { sleeper.gravMassMode = sleeper.gravMassMode; }],
                          ["gravMassScale = gravMassScale", function():void { sleeper.gravMassScale = sleeper.gravMassScale; }]];
      for each (var w:Array in writes) {
        while (!sleeper.isSleeping) space.step(1 / 60);
        w[1]();
        trace(w[0] + ": awake", !sleeper.isSleeping);
      }
    }
  }
}
