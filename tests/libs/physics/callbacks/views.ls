// The public views of arbiters and contacts, the queries that read them, and a body's movement and
// shape operations, as script code meets them on small scenes. The space's arbiter list shows the
// going-on collisions with a static body first, then those between dynamic bodies, then fluid and
// sensor arbiters, and refuses every change without an error; a body's list shows only its going-on
// arbiters while its lingering ones are still held; a collision's contact list shows the contacts
// touching in the latest step and a contact handed to a second list is refused, its arbiter's chain
// left whole. Views are made once. The impulses a box reports over circles dropped fast into it add
// up to the momentum they lost to it. A fluid arbiter's centroid and impulses, the body's fluid
// impulses, reference edges and vertices, contact positions, the crush of a stack's boxes and the
// bodies a body reaches through arbiters or constraints. Bodies turned about a point, aligned with their centre of mass, flown free,
// given the velocities of a target, and their shapes moved, scaled and given one material.
package {
  import lumio.display.Sprite;
  import lumio.utils.getQualifiedClassName;

  import doubles.TestConstraint;

  import testsupport.attempt;

  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.InteractionCallback;
  import vodi.callbacks.InteractionListener;
  import vodi.callbacks.InteractionType;
  import vodi.dynamics.Arbiter;
  import vodi.dynamics.ArbiterList;
  import vodi.dynamics.CollisionArbiter;
  import vodi.dynamics.Contact;
  import vodi.dynamics.ContactList;
  import vodi.dynamics.FluidArbiter;
  import vodi.dynamics.InteractionFilter;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.phys.Body;
  import vodi.phys.BodyList;
  import vodi.phys.BodyType;
  import vodi.phys.FluidProperties;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;

  public class views extends Sprite {
    private var space:Space = null;

    private function body(name:String, type:BodyType, x:Number, y:Number, shape:Shape):Body {
      var b:Body = new Body(type, Vec2.weak(x, y));
      b.userData.name = name;
      b.shapes.add(shape);
      b.space = space;
      return b;
    }

    private static function nameOf(b:Body):String {
      return b.userData.name;
    }

    private function steps(n:int):void {
      for (var i:int = 0; i < n; i++) space.step(1 / 60);
    }

    // A number to the given places, with -0 shown as 0.
    private static function r(x:Number, places:int = 3):String {
      var text:String = x.toFixed(places);
      return Number(text) == 0 ? Number(0).toFixed(places) : text;
    }

    private static function vec(v:Vec2):String {
      return "(" + r(v.x) + ", " + r(v.y) + ")";
    }

    private static function vec3(v:Vec3):String {
      return "(" + r(v.x) + ", " + r(v.y) + ", " + r(v.z) + ")";
    }

    private static function arbiterText(a:Arbiter):String {
      return a.type + " " + nameOf(a.body1) + "/" + nameOf(a.body2);
    }

    private static function listText(list:ArbiterList):String {
      var names:Array = [];
      for (var i:int = 0; i < list.length; i++) names.push(arbiterText(list.at(i)));
      return list.length + " [" + names.join(", ") + "]";
    }

    private static function bodyNames(list:BodyList):String {
      var names:Array = [];
      for (var i:int = 0; i < list.length; i++) names.push(nameOf(list.at(i)));
      return names.sort().join(",");
    }

    public function views() {
      spaceArbiters();
      bodyArbiters();
      contacts();
      momentum();
      fluid();
      edgesAndVertices();
      crushAndReach();
      joined();
      movement();
      shapeOperations();
    }

    // Without gravity: a box sunk into a static floor, two overlapping balls, a ball in a fluid box
    // and a ball in a sensor box, made in the opposite order to the view's.
    private function spaceArbiters():void {
      space = new Space(Vec2.weak(0, 0));
      var sensor:Polygon = new Polygon(Polygon.box(100, 100));
      sensor.sensorEnabled = true;
      body("sensor", BodyType.STATIC, -300, 0, sensor);
      body("e", BodyType.DYNAMIC, -300, 0, new Circle(10));
      var water:Polygon = new Polygon(Polygon.box(100, 100));
      water.fluidEnabled = true;
      body("water", BodyType.STATIC, 300, 0, water);
      body("d", BodyType.DYNAMIC, 300, 0, new Circle(10));
      body("b", BodyType.DYNAMIC, 0, 0, new Circle(10));
      body("c", BodyType.DYNAMIC, 19, 0, new Circle(10));
      body("floor", BodyType.STATIC, -100, 100, new Polygon(Polygon.box(100, 20)));
      body("a", BodyType.DYNAMIC, -100, 80.5, new Polygon(Polygon.box(20, 20)));
      steps(1);
      var all:ArbiterList = space.arbiters;
      trace("space arbiters, in order:", listText(all));
      trace("the same view each time:", all === space.arbiters, "a list of the space's own kind:",
            getQualifiedClassName(all) != getQualifiedClassName(new ArbiterList()));
      var first:Arbiter = all.at(0);
      trace("refused changes: push", all.push(first), "unshift", all.unshift(first), "add", all.add(first), "pop",
            all.pop(), "shift", all.shift(), "remove", all.remove(first), "has", all.has(first));
      all.clear();
      all.filter(function(a:Arbiter):Boolean { return false; });
      trace("after clear and filter:", all.length, "past the end:", all.at(all.length), "empty", all.empty());
      var copied:ArbiterList = all.copy();
      trace("copy:", getQualifiedClassName(copied), copied.length, copied.at(copied.length - 1) === all.at(all.length - 1));
      var walked:Array = [];
      for (var it:* = all.iterator(); it.hasNext();) walked.push(it.next().type);
      trace("iterated:", walked.join(" "), "text has", all.toString().split("Arbiter(").length - 1, "arbiters");
      // A pair that parts no longer shows, though its arbiter lingers.
      space.bodies.at(2).position.x = 1000;
      steps(1);
      trace("after b and c part:", listText(space.arbiters));
    }

    // A ball dropped on a floor, then thrown up: the arbiter the ball keeps for a few steps after it
    // leaves is held but not shown.
    private function bodyArbiters():void {
      space = new Space(Vec2.weak(0, 600));
      var floor:Body = body("floor", BodyType.STATIC, 0, 100, new Polygon(Polygon.box(400, 20)));
      var ball:Body = body("ball", BodyType.DYNAMIC, 0, 70, new Circle(10));
      steps(30);
      var view:ArbiterList = ball.arbiters;
      var held:Arbiter = view.at(0);
      trace("resting ball:", listText(view), "same view", view === ball.arbiters, "floor's", listText(floor.arbiters));
      ball.velocity = Vec2.weak(0, -600);
      steps(2);
      trace("thrown up: shown", view.length, "empty", view.empty(), "still held", view.has(held), "contacts shown",
            held.collisionArbiter.contacts.length);
      trace("changing a body's view:", attemptText(function():* { return view.remove(held); }));
      var heard:Array = [];
      new InteractionListener(CbEvent.ONGOING, InteractionType.COLLISION, CbType.ANY_BODY, CbType.ANY_BODY,
        function(cb:InteractionCallback):void {
          heard.push(cb.arbiters.length + ":" + cb.arbiters.at(0).isCollisionArbiter());
        }).space = space;
      steps(150);
      trace("a callback's arbiters while the ball rests again:", heard.slice(0, 3).join(" "));
    }

    private static function attemptText(action:Function):String {
      try {
        return String(action());
      } catch (thrown:Error) {
        return "threw " + thrown.message;
      }
      return "";
    }

    // A box resting on a floor has two contacts on the floor's top face.
    private function contacts():void {
      space = new Space(Vec2.weak(0, 600));
      body("floor", BodyType.STATIC, 0, 100, new Polygon(Polygon.box(400, 20)));
      var box:Body = body("box", BodyType.DYNAMIC, 0, 69, new Polygon(Polygon.box(40, 40)));
      steps(60);
      var arb:CollisionArbiter = box.arbiters.at(0).collisionArbiter;
      var list:ContactList = arb.contacts;
      var places:Array = [];
      for (var i:int = 0; i < list.length; i++) {
        var c:Contact = list.at(i);
        places.push(vec(c.position) + " deep " + (c.penetration > -0.5) + " fresh " + c.fresh);
      }
      places.sort();
      trace("contacts:", list.length, places.join("; "), "same view", list === arb.contacts,
            "same contact", list.at(0) === arb.contacts.at(0), "position view kept", list.at(0).position === list.at(0).position);
      var c0:Contact = list.at(0);
      trace("pushed onto the arbiter's view:", attemptText(function():* { return list.push(c0); }));
      var mine:ContactList = new ContactList();
      trace("pushed onto a list of one's own:", attemptText(function():* { return mine.push(c0); }),
            "its length", mine.length);
      trace("from an array:", attemptText(function():* { return ContactList.fromArray([c0]).length; }));
      trace("the arbiter's chain after:", arb.contacts.length, c0.arbiter === arb, String(c0));
      var n:Vec3 = arb.normalImpulse(box);
      var sum:Number = 0;
      for (var it:* = list.iterator(); it.hasNext();) {
        var v:Vec3 = it.next().normalImpulse(box);
        sum += v.y;
      }
      trace("contact impulses sum to the arbiter's:", Math.abs(sum - n.y) < 1e-9, "weight times step:",
            r(-n.y / (box.mass * 600 / 60), 2));
    }

    // Circles dropped fast into a box, several on one another: the box's summed impulses over the run
    // are what the circles lost of their momentum besides what gravity gave them (the continuous pass
    // once pushed bodies by impulses no contact reported). The world drags are off.
    private function momentum():void {
      space = new Space(Vec2.weak(0, 400));
      space.worldLinearDrag = 0;
      space.worldAngularDrag = 0;
      var box:Array = [body("floor", BodyType.STATIC, 0, 400, new Polygon(Polygon.box(100, 20))),
                       body("left", BodyType.STATIC, -50, 300, new Polygon(Polygon.box(20, 200))),
                       body("right", BodyType.STATIC, 50, 300, new Polygon(Polygon.box(20, 200)))];
      var balls:Array = [];
      for (var i:int = 0; i < 40; i++) {
        balls.push(body("ball", BodyType.DYNAMIC, -24 + (i % 5) * 12, -1200 + int(i / 5) * 14, new Circle(6)));
      }
      var taken:Number = 0;
      for (i = 0; i < 240; i++) {
        space.step(1 / 60);
        for each (var b:Body in box) {
          var v:Vec3 = b.totalImpulse();
          taken += v.y;
          v.dispose();
        }
      }
      var lost:Number = 0;
      for each (b in balls) lost += b.mass * (400 * 240 / 60 - b.velocity.y);
      trace("a box's impulses over the momentum the circles lost to it:", r(taken / lost, 4));
    }

    // A ball moving sideways under water, denser than the ball, reports its buoyancy and drag
    // through its fluid arbiter.
    private function fluid():void {
      space = new Space(Vec2.weak(0, 600));
      var water:Polygon = new Polygon(Polygon.box(400, 200));
      water.fluidEnabled = true;
      water.fluidProperties = new FluidProperties(2, 1);
      var pool:Body = body("water", BodyType.STATIC, 0, 0, water);
      var ball:Body = body("ball", BodyType.DYNAMIC, 0, 0, new Circle(10));
      ball.velocity = Vec2.weak(30, 0);
      steps(3);
      var arb:FluidArbiter = ball.arbiters.at(0).fluidArbiter;
      trace("fluid arbiter:", arbiterText(arb), "overlap is the disc", Math.abs(arb.overlap - Math.PI * 100) < 1e-6,
            "centroid within a step of the ball", Vec2.distance(arb.position, ball.position) < 1, "same view", arb.position === arb.position);
      var buoyancy:Vec3 = arb.buoyancyImpulse(ball);
      var drag:Vec3 = arb.dragImpulse(ball);
      var total:Vec3 = arb.totalImpulse(ball);
      trace("on the ball: buoyancy up", buoyancy.y < 0, "drag against its motion", drag.x < 0, "total the sum",
            Math.abs(total.x - buoyancy.x - drag.x) + Math.abs(total.y - buoyancy.y - drag.y) < 1e-12);
      var onPool:Vec3 = arb.buoyancyImpulse(pool);
      trace("on the water, opposite:", r(onPool.x + buoyancy.x) + " " + r(onPool.y + buoyancy.y));
      trace("body queries agree: buoyancy", vec3(ball.buoyancyImpulse()) == vec3(buoyancy), "drag",
            vec3(ball.dragImpulse()) == vec3(drag), "fluid total", vec3(ball.totalFluidImpulse()) == vec3(total),
            "total", vec3(ball.totalImpulse()) == vec3(total), "no contacts", vec3(ball.totalContactsImpulse()));
      arb.position = Vec2.weak(5, -7);
      trace("centroid written:", vec(arb.position));
    }

    // Without gravity: a box sunk into a floor (two reference edges), a ball on the floor's face and
    // a ball on its corner (one edge, a vertex).
    private function edgesAndVertices():void {
      space = new Space(Vec2.weak(0, 0));
      var floor:Body = body("floor", BodyType.STATIC, 0, 100, new Polygon(Polygon.box(400, 20)));
      var box:Body = body("box", BodyType.DYNAMIC, -100, 70.5, new Polygon(Polygon.box(40, 40)));
      var face:Body = body("face", BodyType.DYNAMIC, 100, 80.5, new Circle(10));
      var corner:Body = body("corner", BodyType.DYNAMIC, 205, 85, new Circle(10));
      steps(1);
      for each (var b:Body in [box, face, corner]) {
        var arb:CollisionArbiter = b.arbiters.at(0).collisionArbiter;
        var e1:String = arb.referenceEdge1 == null ? "none" : arb.referenceEdge1.polygon == arb.shape1 ? "of shape1" : "other";
        var e2:String = arb.referenceEdge2 == null ? "none" : arb.referenceEdge2.polygon == arb.shape2 ? "of shape2" : "other";
        trace(nameOf(b) + ": edge1", e1, "edge2", e2, "first vertex", arb.firstVertex(), "second vertex", arb.secondVertex(),
              "contacts", arb.contacts.length, "at", vec(arb.contacts.at(0).position));
      }
    }

    // A stack of three boxes on a floor: the middle and bottom boxes are squeezed, the top one not;
    // the bodies each reaches through its arbiters.
    private function crushAndReach():void {
      space = new Space(Vec2.weak(0, 600));
      var floor:Body = body("floor", BodyType.STATIC, 0, 100, new Polygon(Polygon.box(400, 20)));
      var bottom:Body = body("bottom", BodyType.DYNAMIC, 0, 70, new Polygon(Polygon.box(40, 40)));
      var middle:Body = body("middle", BodyType.DYNAMIC, 0, 30, new Polygon(Polygon.box(40, 40)));
      var top:Body = body("top", BodyType.DYNAMIC, 0, -10, new Polygon(Polygon.box(40, 40)));
      steps(120);
      // Pressed by n boxes above and held from below, a box feels (2n) times its weight over its mass.
      trace("crush over g: top", r(top.crushFactor() / 600, 2), "middle", r(middle.crushFactor() / 600, 2), "bottom",
            r(bottom.crushFactor() / 600, 2));
      var out:BodyList = new BodyList();
      trace("reached from bottom:", bodyNames(bottom.interactingBodies()), "| depth 1",
            bodyNames(bottom.interactingBodies(null, 1)), "| depth 0", bodyNames(bottom.interactingBodies(null, 0)), "| fluid only",
            bodyNames(bottom.interactingBodies(InteractionType.ANY)), "| from top, collisions, 2 steps",
            bodyNames(top.interactingBodies(InteractionType.COLLISION, 2, out)), "into the list given",
            top.interactingBodies(InteractionType.SENSOR, -1, out) === out);
      trace("a body with no arbiters:", vec3(new Body().normalImpulse()), new Body().rollingImpulse());
    }

    // Three bodies joined in a chain by constraints that exert nothing (their kind gives no impulse).
    private function joined():void {
      space = new Space(Vec2.weak(0, 0));
      var a:Body = body("a", BodyType.DYNAMIC, 0, 0, new Circle(5));
      var b:Body = body("b", BodyType.DYNAMIC, 100, 0, new Circle(5));
      var c:Body = body("c", BodyType.DYNAMIC, 200, 0, new Circle(5));
      new TestConstraint(a, b).space = space;
      new TestConstraint(b, c).space = space;
      trace("constraints: a", a.constraints.length, "b", b.constraints.length, "same view", a.constraints === a.constraints,
            "| connected to a:", bodyNames(a.connectedBodies()), "| depth 1", bodyNames(a.connectedBodies(1)), "| to b",
            bodyNames(b.connectedBodies()), "| through arbiters", bodyNames(a.interactingBodies()));
      attempt("impulses of a constraint kind that gives none", function():* { return a.constraintsImpulse(); });
      trace("a body without constraints:", vec3(new Body().constraintsImpulse()), bodyNames(new Body().connectedBodies()));
    }

    private function movement():void {
      space = new Space(Vec2.weak(0, 0));
      var b:Body = body("b", BodyType.DYNAMIC, 10, 0, new Circle(5));
      var disposed:Boolean;
      b.rotate(Vec2.get(0, 0), Math.PI / 2);
      trace("turned a quarter about the origin:", vec(b.position), r(b.rotation));
      b.position = Vec2.weak(3, 4);
      var at:Vec2 = Vec2.weak(3, 4);
      b.rotate(at, 1);
      disposed = at.vpp_inner == null;
      trace("turned about its own position:", vec(b.position), r(b.rotation), "weak centre disposed", disposed);
      var off:Body = new Body(BodyType.DYNAMIC, Vec2.weak(10, 20));
      off.shapes.add(new Circle(5, Vec2.weak(2, 0)));
      var before:Vec2 = off.worldCOM.copy();
      off.align();
      trace("aligned:", "position", vec(off.position), "localCOM", vec(off.localCOM), "worldCOM kept",
            Vec2.distance(before, off.worldCOM) < 1e-12, "shape moved", vec(off.shapes.at(0).localCOM));
      var fly:Body = new Body(BodyType.DYNAMIC, Vec2.weak(1, 1));
      fly.velocity = Vec2.weak(2, 4);
      fly.integrate(0);
      var still:String = vec(fly.position);
      fly.integrate(0.5);
      trace("integrate 0:", still, "integrate 0.5:", vec(fly.position), r(fly.rotation));
      fly.angularVel = 0.01;
      fly.integrate(1);
      fly.angularVel = 2;
      fly.integrate(1);
      trace("small then large turns:", r(fly.rotation, 6), "axis from the turn",
            Vec2.distance(fly.localVectorToWorld(Vec2.weak(1, 0)), Vec2.weak(Math.cos(2.01), Math.sin(2.01))) < 1e-9);
      var target:Vec2 = Vec2.weak(5, -3);
      fly.setVelocityFromTarget(target, fly.rotation + 1, 0.25);
      disposed = target.vpp_inner == null;
      trace("velocity to a target:", vec(fly.velocity), r(fly.angularVel), "weak target disposed", disposed);
    }

    private function shapeOperations():void {
      space = new Space(Vec2.weak(0, 0));
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(0, 0));
      var box:Polygon = new Polygon(Polygon.box(10, 10));
      var disc:Circle = new Circle(4, Vec2.weak(10, 0));
      b.shapes.add(box);
      b.shapes.add(disc);
      var step:Vec2 = Vec2.weak(1, 2);
      b.translateShapes(step);
      var disposed:Boolean = step.vpp_inner == null;
      trace("translated:", vec(box.localCOM), vec(disc.localCOM), "weak argument disposed", disposed, "body stays",
            vec(b.position));
      b.rotateShapes(Math.PI);
      trace("turned:", vec(box.localCOM), vec(disc.localCOM));
      b.scaleShapes(2, 2);
      trace("scaled:", r(box.area), r(disc.radius));
      b.transformShapes(Mat23.translation(-1, 0));
      trace("transformed:", vec(box.localCOM), vec(disc.localCOM));
      var m:Material = new Material(0.5);
      var f:InteractionFilter = new InteractionFilter(2);
      var p:FluidProperties = new FluidProperties(3);
      b.setShapeMaterials(m).setShapeFilters(f).setShapeFluidProperties(p);
      trace("one material, filter and fluid for all:", b.shapes.at(0).material === m && b.shapes.at(1).material === m,
            b.shapes.at(0).filter === f && b.shapes.at(1).filter === f,
            b.shapes.at(0).fluidProperties === p && b.shapes.at(1).fluidProperties === p);
      var bare:Body = new Body();
      trace("a body without shapes:", bare.setShapeMaterials(null) === bare);
      attempt("a null material", function():* { return b.setShapeMaterials(null); });
    }
  }
}
