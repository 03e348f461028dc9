// The public body's own vectors and motion as script code drives them: one vector per property, read
// through to the body and written back with a wake only on a change (position) or on every write
// (the velocities and force); the world body's read-only views; weak arguments disposed; NaN angular
// velocities; gravity that wakes every body of a space, nested compounds included; and copies with
// their shapes, state and callback types, out of any space.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;

  import vodi.callbacks.CbType;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Compound;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class bodies extends Sprite {
    private static function ball(x:Number):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, 0));
      b.shapes.add(new Circle(1));
      return b;
    }

    // Lets a space sleep: its bodies stopped, then enough steps for every body at rest, their forces
    // and torques held off meanwhile (they would move them) and put back as they were.
    private static function rest(s:Space):void {
      var held:Array = [];
      s.visitBodies(function(b:Body):void {
        var inner:* = b.vpp_inner;
        held.push([inner, inner.forcex, inner.forcey, inner.torque]);
        inner.velx = inner.vely = inner.angvel = 0;
        inner.forcex = inner.forcey = inner.torque = 0;
      });
      for (var i:int = 0; i < 62; i++) s.step(1 / 60);
      for each (var h:Array in held) {
        h[0].forcex = h[1];
        h[0].forcey = h[2];
        h[0].torque = h[3];
      }
    }

    public function bodies() {
      var s:Space = new Space();
      var b:Body = ball(0);
      b.space = s;
      trace("same vector each read:", b.position === b.position, b.velocity === b.velocity, b.force === b.force,
            b.kinematicVel === b.kinematicVel, b.surfaceVel === b.surfaceVel);
      b.vpp_inner.posx = 7;
      b.vpp_inner.velx = 2;
      trace("reads follow the body:", b.position.x, b.velocity.x);
      b.vpp_inner.velx = 0;
      rest(s);
      trace("asleep:", b.isSleeping);
      b.position = b.position;
      b.position.x = b.position.x;
      trace("the same position: still asleep", b.isSleeping);
      var weak:Vec2 = Vec2.weak(1, 2);
      b.position = weak;
      trace("a new position: awake", !b.isSleeping, "at", b.position.x, b.position.y, "world centre stale",
            b.vpp_inner.zip_worldCOM, "weak disposed", weak.vpp_inner == null);
      var writes:Array = [["velocity same", function():void { b.velocity = Vec2.weak(b.velocity.x, b.velocity.y); }],
                          ["velocity.x", function():void { b.velocity.x = 5; }],
                          ["force", function():void { b.force.setxy(3, 4); }],
                          ["kinematicVel", function():void { b.kinematicVel = Vec2.weak(1, 1); }],
                          ["surfaceVel", function():void { b.surfaceVel.y = -2; }],
                          ["angularVel same", function():void { b.angularVel = b.angularVel; }],
                          ["angularVel NaN", function():void { b.angularVel = NaN; }],
                          ["kinAngVel", function():void { b.kinAngVel = 0.5; }],
                          ["torque", function():void { b.torque = 9; }],
                          ["rotation", function():void { b.rotation = Math.PI; }]];
      for each (var w:Array in writes) {
        rest(s);
        var asleep:Boolean = b.isSleeping;
        w[1]();
        trace(w[0], "asleep before", asleep, "wakes", !b.isSleeping);
      }
      trace("stored:", b.velocity.x, b.force.x, b.force.y, b.kinematicVel.x, b.surfaceVel.y, b.kinAngVel, b.torque,
            b.rotation == Math.PI, "axis stale", b.vpp_inner.zip_axis);
      b.angularVel = NaN;
      trace("NaN angular velocity stored:", b.angularVel);
      attempt("position = null", function():* { b.position = null; return b.position.x; });

      var world:Body = s.world;
      var wp:Vec2 = world.position;
      trace("world body: static", world.isStatic(), "view immutable", wp.vpp_inner._immutable, "no hooks",
            wp.vpp_inner._validate == null && wp.vpp_inner._invalidate == null);

      // Gravity wakes every body, nested ones included; the same gravity wakes none.
      var c:Compound = new Compound();
      var sub:Compound = new Compound();
      sub.compound = c;
      var nested:Body = ball(5);
      nested.compound = sub;
      c.space = s;
      rest(s);
      var g:Vec2 = s.gravity;
      s.gravity = Vec2.weak(0, 0);
      trace("gravity unchanged: one vector", g === s.gravity, "asleep", b.isSleeping, nested.isSleeping);
      s.gravity = Vec2.weak(0, 600);
      trace("gravity changed:", g.x, g.y, "awake", !b.isSleeping, !nested.isSleeping);
      g.x = 10;
      trace("through the vector:", s.vpp_inner.gravityx, s.gravity.x);

      // Copies: shapes, state and types, no space.
      var tag:CbType = new CbType();
      var src:Body = new Body(BodyType.KINEMATIC, Vec2.weak(3, 4));
      src.shapes.add(new Circle(2, Vec2.weak(1, 0)));
      src.shapes.add(new Polygon(Polygon.box(2, 2)));
      src.velocity = Vec2.weak(1, -1);
      src.rotation = 0.5;
      src.isBullet = true;
      src.cbTypes.add(tag);
      src.space = s;
      src.vpp_inner.validate_mass();
      var copied:Body = src.copy();
      trace("copy:", copied.type, copied.position.x, copied.position.y, copied.velocity.x, copied.velocity.y,
            copied.rotation, copied.isBullet, "shapes", copied.shapes.length, "new shapes",
            copied.shapes.at(0) !== src.shapes.at(0), "space", copied.space, "types", copied.cbTypes.length,
            copied.cbTypes.has(tag), "axis stale", copied.vpp_inner.zip_axis, "mass stale", copied.vpp_inner.zip_mass,
            "same cmass", copied.vpp_inner.cmass == src.vpp_inner.cmass, "id apart", copied.id != src.id);
      copied.vpp_inner.validate_mass();
      // A compound's centre of mass, translation and copy.
      var pair:Compound = new Compound();
      var light:Body = new Body(BodyType.DYNAMIC, Vec2.weak(0, 0));
      light.shapes.add(new Circle(1));
      var heavy:Body = new Body(BodyType.DYNAMIC, Vec2.weak(4, 0));
      heavy.shapes.add(new Circle(Math.sqrt(3)));
      var bare:Body = new Body(BodyType.DYNAMIC, Vec2.weak(100, 100));
      var inner:Compound = new Compound();
      light.compound = pair;
      heavy.compound = inner;
      bare.compound = inner;
      inner.compound = pair;
      var com:Vec2 = pair.COM();
      var weakCom:Vec2 = pair.COM(true);
      trace("compound COM:", com.x.toFixed(12), com.y.toFixed(12), "weak", com.vpp_inner.weak, weakCom.vpp_inner.weak,
            "of none", new Compound().COM().x);
      var by:Vec2 = Vec2.weak(1, 2);
      pair.translate(by);
      trace("translated:", light.position.x, light.position.y, heavy.position.x, bare.position.y, "weak disposed",
            by.vpp_inner == null);
      var twin:Compound = pair.copy();
      var twinInner:Compound = twin.compounds.at(0);
      trace("compound copy:", twin.bodies.length, twin.compounds.length, twinInner.bodies.length, "depth",
            twinInner.vpp_inner.depth, "new bodies", twin.bodies.at(0) !== light, "at", twin.bodies.at(0).position.x,
            "space", twin.space, "types", twin.cbTypes.length);
      trace("validated masses agree:", copied.vpp_inner.cmass == src.vpp_inner.cmass, copied.vpp_inner.mass == src.vpp_inner.mass);
    }
  }
}
