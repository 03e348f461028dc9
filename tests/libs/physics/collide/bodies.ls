// A body as its shapes, its type, its locks and its modes make it: the shape list refuses a shape it
// has and takes one from another body, marking everything stale and waking the body in a space; the
// mass, inertia and centre rules of static, kinematic, locked and fixed bodies; the gravitational
// mass modes; the world centre after a turn; the box of no shapes; the sleep test's delay; the sleep
// component while in a space; and the reset of `clear`.
package {
  import doubles.TestBody;
  import doubles.TestSpace;

  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;

  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.space.VPP_Component;
  import vpp_vodi.util.VPP_Flags;

  public class bodies extends Sprite {
    private static function stale(b:VPP_Body):String {
      return "stale box " + int(b.zip_aabb) + " centres " + int(b.zip_localCOM) + int(b.zip_worldCOM) + " mass " +
             int(b.zip_mass) + " inertia " + int(b.zip_inertia) + " grav " + int(b.zip_gravMass) + int(b.zip_gravMassScale);
    }

    private static function masses(b:VPP_Body):String {
      return "cmass " + b.cmass.toFixed(6) + " mass " + b.mass + " imass " + b.imass.toFixed(6) + " cinertia " +
             b.cinertia.toFixed(6) + " inertia " + b.inertia + " iinertia " + b.iinertia.toFixed(6) + " grav " +
             b.gravMass.toFixed(6);
    }

    // A unit square of density 1000 (engine density 1) about (cx, cy): mass 1, inertia about its own
    // centre 1/6.
    private static function square(cx:Number, cy:Number):Polygon {
      var p:Polygon = new Polygon(Polygon.rect(cx - 0.5, cy - 0.5, 1, 1), new Material(0, 1, 2, 1000));
      return p;
    }

    public function bodies() {
      var a:TestBody = new TestBody();
      var b:TestBody = new TestBody();
      var ball:Circle = new Circle(1);
      a.attach(ball).attach(ball);
      trace("added twice: length", a.shapes.length, "owner is a", ball.vpp_inner.body === a);
      b.enterSpace();
      b.told();
      b.validate();
      b.attach(ball);
      trace("taken by b: a has", a.shapes.length, "b has", b.shapes.length, "owner is b", ball.vpp_inner.body === b,
            "b told", b.told());
      trace("b", stale(b));
      b.validate();
      trace("b validated", stale(b));

      var empty:TestBody = new TestBody();
      empty.localCOMx = 7;
      empty.invalidate_shapes();
      empty.validate();
      trace("no shapes:", masses(empty), "centre kept", empty.localCOMx, "box",
            [empty.aabb.minx, empty.aabb.miny, empty.aabb.maxx, empty.aabb.maxy].join(" "));

      // Two unit squares at (1, 0) and (3, 0): mass 2, centre (2, 0), inertia about the origin
      // 2/6 + 1 + 9 = 10.333333.
      var kinds:Array = [["dynamic", VPP_Flags.id_BodyType_DYNAMIC, false, false],
                         ["static", VPP_Flags.id_BodyType_STATIC, false, false],
                         ["kinematic", VPP_Flags.id_BodyType_KINEMATIC, false, false],
                         ["dynamic, no move", VPP_Flags.id_BodyType_DYNAMIC, true, false],
                         ["dynamic, no turn", VPP_Flags.id_BodyType_DYNAMIC, false, true]];
      for each (var k:Array in kinds) {
        var body:TestBody = new TestBody();
        body.type = k[1];
        body.nomove = k[2];
        body.norotate = k[3];
        body.attach(square(1, 0)).attach(square(3, 0)).validate();
        trace(k[0] + ":", masses(body), "centre", body.localCOMx.toFixed(6), body.localCOMy.toFixed(6));
      }

      // The mass settled through the centre of mass follows the same lock.
      var locked:TestBody = new TestBody();
      locked.nomove = true;
      locked.attach(square(0, 0));
      locked.validate_localCOM();
      trace("no move, settled by the centre: mass", locked.mass, "imass", locked.imass, "stale", int(locked.zip_mass));

      // Fixed mass and inertia stay; the centre still follows the shapes.
      var fixed:TestBody = new TestBody();
      fixed.massMode = VPP_Flags.id_MassMode_FIXED;
      fixed.inertiaMode = VPP_Flags.id_InertiaMode_FIXED;
      fixed.cmass = 5;
      fixed.cinertia = 7;
      fixed.attach(square(2, 4)).validate();
      trace("fixed:", masses(fixed), "centre", fixed.localCOMx, fixed.localCOMy);
      fixed.gravMassMode = VPP_Flags.id_GravMassMode_FIXED;
      fixed.gravMass = 10;
      fixed.invalidate_gravMass();
      fixed.validate();
      trace("gravitational mass fixed at 10: scale", fixed.gravMassScale, "mass", fixed.gravMass);
      fixed.gravMassMode = VPP_Flags.id_GravMassMode_SCALED;
      fixed.gravMassScale = 3;
      fixed.invalidate_gravMassScale();
      fixed.validate();
      trace("scaled by 3:", fixed.gravMass);
      var quiet:TestBody = new TestBody();
      quiet.enterSpace();
      quiet.told();
      quiet.invalidate_gravMassScale();
      trace("scale stale in mode DEFAULT: told", quiet.told(), "stale", int(quiet.zip_gravMassScale));
      quiet.gravMassMode = VPP_Flags.id_GravMassMode_SCALED;
      quiet.invalidate_gravMassScale();
      trace("in mode SCALED: told", quiet.told(), "stale", int(quiet.zip_gravMass));

      var turned:TestBody = new TestBody();
      turned.attach(square(1, 0)).validate();
      turned.place(0, 0, Math.PI / 2);
      turned.validate();
      trace("turned a quarter: world centre", turned.worldCOMx.toFixed(12), turned.worldCOMy.toFixed(12), "box",
            [turned.aabb.minx, turned.aabb.miny, turned.aabb.maxx, turned.aabb.maxy].map(
                function(v:Number, ...rest):String { return v.toFixed(12); }).join(" "));

      // The sleep test: a still body may sleep once more than 60 stamps passed since it last moved.
      var space:TestSpace = new TestSpace();
      var sleeper:TestBody = new TestBody();
      sleeper.attach(square(0, 0)).validate();
      space.enter(sleeper);
      sleeper.pre_posx = sleeper.posx;
      sleeper.pre_posy = sleeper.posy;
      sleeper.pre_rot = sleeper.rot;
      var verdicts:Array = [];
      for each (var stamp:int in [60, 61]) verdicts.push(stamp + " " + sleeper.atRest(1 / 60, stamp));
      sleeper.velx = 0.2;
      verdicts.push("at the speed threshold " + sleeper.atRest(1 / 60, stamp));
      sleeper.velx = 0.2000001;
      verdicts.push("above it " + sleeper.atRest(1 / 60, stamp) + " waket " + sleeper.component.waket);
      sleeper.velx = 0;
      sleeper.angvel = 0.3;
      verdicts.push("turning " + sleeper.atRest(1 / 60, stamp));
      trace("at rest:", verdicts.join(", "));
      var wall:TestBody = new TestBody();
      wall.type = VPP_Flags.id_BodyType_STATIC;
      space.enter(wall);
      wall.component.sleeping = true;
      trace("static body at rest as its component:", wall.atRest(1 / 60, stamp));

      var comp:VPP_Component = sleeper.component;
      trace("component of a body in a space:", comp.isBody, comp.body === sleeper);
      space.leave(sleeper);
      trace("left: component", sleeper.component, "released", comp.body, "pool head", VPP_Component.vpp_pool === comp);
      space.enter(sleeper);
      trace("entered again: the pooled component", sleeper.component === comp, "pool", VPP_Component.vpp_pool);

      var cleared:TestBody = new TestBody(4, 5, 1);
      var s1:Polygon = square(0, 0);
      var s2:Circle = new Circle(2);
      cleared.attach(s1).attach(s2);
      cleared.velx = cleared.vely = cleared.angvel = cleared.kinvelx = 3;
      cleared.massMode = VPP_Flags.id_MassMode_FIXED;
      cleared.nomove = true;
      cleared.clear();
      trace("cleared: shapes", cleared.shapes.length, "owners", s1.vpp_inner.body, s2.vpp_inner.body, "pose", cleared.posx,
            cleared.posy, cleared.rot, "previous", cleared.pre_posx, cleared.pre_posy, cleared.pre_rot, "velocity",
            cleared.velx, cleared.vely, cleared.angvel, cleared.kinvelx, "axis", cleared.axisx, cleared.axisy,
            "modes", cleared.massMode, cleared.nomove, "stale", int(cleared.zip_mass));
      var fresh:VPP_Body = new VPP_Body();
      trace("new body: previous pose", fresh.pre_posx, fresh.pre_posy, fresh.pre_rot, "box stale", fresh.zip_aabb,
            "marks a body", fresh.ibody === fresh);
    }
  }
}
