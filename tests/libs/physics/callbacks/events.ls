// The events of small scenes as listeners hear them, in order, each scene a row of the table: a ball
// dropped on a floor, then thrown up again, gets one BEGIN, an ONGOING on every step it touches the
// floor and one END; a sensor floor the same for a sensor listener and nothing for a collision one;
// the interactors stand in the order of the listener's option types; an excluded type silences the
// listener; listeners of one pair are called lowest precedence first (the later made first among
// equals); a listener made in the middle of the contact hears its END only; changing the event
// mid-contact, handlers that throw the ball up or add a second ball; body listeners hear a resting
// ball SLEEP and WAKE when it is pushed. Pre-listeners decide the ball's collision with the floor: an
// answer for good is asked once, one for a step every step, null keeps the answer before it, and a
// sensor pre-listener is not asked about a collision. The arbiter's `shape1` is the shape made first
// and its normal points from `shape1` to `shape2`. A resting stack's normal impulses on the floor sum
// to its weight times the step. Filters and groups decide what the space answers for a pair (also
// before its bodies were first stepped) and what the listeners hear. A body asks its own arbiters for
// the impulses on it, and an impulse off its origin turns it.
package {
  import lumio.display.Sprite;

  import vodi.Config;

  import vodi.callbacks.BodyCallback;
  import vodi.callbacks.BodyListener;
  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.InteractionCallback;
  import vodi.callbacks.InteractionListener;
  import vodi.callbacks.InteractionType;
  import vodi.callbacks.Listener;
  import vodi.callbacks.OptionType;
  import vodi.callbacks.PreCallback;
  import vodi.callbacks.PreFlag;
  import vodi.callbacks.PreListener;
  import vodi.dynamics.CollisionArbiter;
  import vodi.dynamics.InteractionFilter;
  import vodi.dynamics.InteractionGroup;
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Interactor;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;

  public class events extends Sprite {
    private static var BALL:CbType = new CbType();
    private static var FLOOR:CbType = new CbType();
    private static var HEAVY:CbType = new CbType();

    private var log:Array = [];
    private var space:Space = null;
    private var ball:Body = null;
    private var floor:Body = null;

    private static function named(b:Body, name:String, type:CbType):Body {
      b.userData.name = name;
      b.cbTypes.add(type);
      return b;
    }

    private static function nameOf(x:Interactor):String {
      return x.userData.name;
    }

    // A fresh scene: a ball of radius 10 above a static floor whose top is at y 90.
    private function scene():void {
      space = new Space(Vec2.weak(0, 600));
      floor = named(new Body(BodyType.STATIC, Vec2.weak(0, 100)), "floor", FLOOR);
      floor.shapes.add(new Polygon(Polygon.box(400, 20)));
      floor.space = space;
      ball = named(new Body(BodyType.DYNAMIC, Vec2.weak(0, 50)), "ball", BALL);
      ball.shapes.add(new Circle(10));
      ball.space = space;
      log = [];
    }

    // A handler that writes "stamp EVENT int1/int2 tag" lines.
    private function hear(tag:String):Function {
      return function(cb:InteractionCallback):void {
        log.push(space.timeStamp + " " + cb.event + " " + nameOf(cb.int1) + "/" + nameOf(cb.int2) + (tag == "" ? "" : " " + tag));
      };
    }

    private function listen(event:CbEvent, type:InteractionType, o1:*, o2:*, tag:String = "", precedence:int = 0):InteractionListener {
      var l:InteractionListener = new InteractionListener(event, type, o1, o2, hear(tag), precedence);
      l.space = space;
      return l;
    }

    private function all(type:InteractionType, o1:*, o2:*, tag:String = ""):void {
      for each (var e:CbEvent in [CbEvent.BEGIN, CbEvent.ONGOING, CbEvent.END]) listen(e, type, o1, o2, tag);
    }

    private function steps(n:int):void {
      for (var i:int = 0; i < n; i++) space.step(1 / 60);
    }

    // Falls for 40 steps, is thrown up and flies for 20 more.
    private function dropAndThrow():void {
      steps(40);
      ball.velocity = Vec2.weak(0, -600);
      steps(20);
    }

    // The log with runs of equal lines on consecutive steps written once, as "a-b ONGOING ...".
    private function written():String {
      var out:Array = [];
      var i:int = 0;
      while (i < log.length) {
        var line:String = log[i];
        var rest:String = line.substr(line.indexOf(" ") + 1);
        var first:int = int(line.substr(0, line.indexOf(" ")));
        var last:int = first;
        var j:int = i + 1;
        while (j < log.length && log[j] == (last + 1) + " " + rest) {
          last++;
          j++;
        }
        out.push((last == first ? String(first) : first + "-" + last) + " " + rest);
        i = j;
      }
      return out.join(", ");
    }

    public function events() {
      var cases:Array = [
        ["collision", function():void {
          all(InteractionType.COLLISION, BALL, FLOOR);
          dropAndThrow();
        }],
        ["any kind", function():void {
          all(InteractionType.ANY, BALL, FLOOR);
          dropAndThrow();
        }],
        ["sensor floor, sensor and collision listeners", function():void {
          floor.shapes.at(0).sensorEnabled = true;
          all(InteractionType.SENSOR, BALL, FLOOR, "sensor");
          all(InteractionType.COLLISION, BALL, FLOOR, "collision");
          steps(30);
        }],
        ["options in the other order", function():void {
          listen(CbEvent.BEGIN, InteractionType.COLLISION, FLOOR, BALL);
          steps(40);
        }],
        ["a heavy ball excluded", function():void {
          ball.cbTypes.add(HEAVY);
          listen(CbEvent.BEGIN, InteractionType.COLLISION, new OptionType(BALL, HEAVY), FLOOR, "excluding");
          listen(CbEvent.BEGIN, InteractionType.COLLISION, new OptionType(BALL), FLOOR, "including");
          steps(40);
        }],
        ["precedence", function():void {
          listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR, "first 0", 0);
          listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR, "second 5", 5);
          listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR, "third 0", 0);
          listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR, "fourth -5", -5);
          steps(40);
        }],
        ["a listener made mid-contact", function():void {
          steps(30);
          all(InteractionType.COLLISION, BALL, FLOOR);
          ball.velocity = Vec2.weak(0, -600);
          steps(20);
        }],
        ["BEGIN turned END mid-contact", function():void {
          var l:Listener = listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR);
          steps(30);
          l.event = CbEvent.END;
          ball.velocity = Vec2.weak(0, -600);
          steps(20);
        }],
        ["a handler throws the ball up", function():void {
          all(InteractionType.COLLISION, BALL, FLOOR);
          listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR, "throws").handler = function(cb:InteractionCallback):void {
            log.push(space.timeStamp + " thrown");
            (cb.int1 as Body).velocity = Vec2.weak(0, -300);
          };
          steps(60);
        }],
        ["a handler adds a second ball", function():void {
          all(InteractionType.COLLISION, BALL, FLOOR);
          listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR, "adds").handler = function(cb:InteractionCallback):void {
            if (nameOf(cb.int1) != "ball") return;
            var second:Body = named(new Body(BodyType.DYNAMIC, Vec2.weak(50, 50)), "second", BALL);
            second.shapes.add(new Circle(10));
            second.space = space;
          };
          steps(39);
        }]];
      // Pre-listeners answering from a list, one answer a call (the last one repeated), over a ball
      // that falls through an ignored floor and rests on an accepted one.
      var answers:Array = [
        ["IGNORE", [PreFlag.IGNORE]],
        ["IGNORE_ONCE twice, then ACCEPT_ONCE", [PreFlag.IGNORE_ONCE, PreFlag.IGNORE_ONCE, PreFlag.ACCEPT_ONCE]],
        ["ACCEPT", [PreFlag.ACCEPT]],
        ["null", [null]]];
      for each (var a:Array in answers) {
        cases.push(["pre-listener answering " + a[0], preCase(a[1])]);
      }
      cases.push(["two pre-listeners, IGNORE then null", function():void {
        listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR);
        pre(FLOOR, BALL, [PreFlag.IGNORE], "first", 0);
        pre(FLOOR, BALL, [null], "second", 1);
        steps(40);
        trace("  the ball fell through:", ball.position.y > 100);
      }]);
      // Filters and groups decide through the public API what listeners hear and what the space
      // answers: the kind listened to, or nothing.
      var decisions:Array = [
        ["masks that meet", function():void {}],
        ["a ball whose collision mask leaves out the floor's group", function():void {
          ball.shapes.at(0).filter = new InteractionFilter(1, ~2);
          floor.shapes.at(0).filter = new InteractionFilter(2, -1);
        }],
        ["a sensor ball whose sensor group the floor takes", function():void {
          ball.shapes.at(0).sensorEnabled = true;
        }],
        ["a sensor ball whose sensor mask leaves out the floor", function():void {
          ball.shapes.at(0).sensorEnabled = true;
          ball.shapes.at(0).filter = new InteractionFilter(1, -1, 1, 0);
        }],
        ["ball and floor in one ignoring group", function():void {
          var g:InteractionGroup = new InteractionGroup(true);
          ball.group = g;
          floor.group = g;
        }],
        ["an ignoring group with a non-ignoring group of the ball nested in it", function():void {
          var outer:InteractionGroup = new InteractionGroup(true);
          var inner:InteractionGroup = new InteractionGroup(false);
          inner.group = outer;
          ball.group = inner;
          floor.group = outer;
        }],
        ["ball and floor in groups apart, one ignoring", function():void {
          ball.group = new InteractionGroup(true);
          floor.group = new InteractionGroup(false);
        }]];
      for each (var d:Array in decisions) cases.push(["filters: " + d[0], decision(d[1])]);
      cases.push(["a sensor pre-listener on a collision", function():void {
        pre(BALL, FLOOR, [PreFlag.IGNORE], "sensor", 0, InteractionType.SENSOR);
        listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR);
        steps(40);
      }]);
      for each (var c:Array in cases) {
        scene();
        c[1]();
        trace(c[0] + ": " + written());
      }
      sleepAndWake();
      pairOrder();
      restingImpulses();
    }

    // A stack of three boxes resting on the floor: the normal impulses the floor's arbiters report in
    // an ONGOING handler sum, per step, to the stack's weight times the step; the box on the floor
    // feels them upwards, the floor downwards.
    private function restingImpulses():void {
      var delay:int = Config.sleepDelay;
      Config.sleepDelay = 1000000;
      space = new Space(Vec2.weak(0, 600));
      floor = named(new Body(BodyType.STATIC, Vec2.weak(0, 100)), "floor", FLOOR);
      floor.shapes.add(new Polygon(Polygon.box(400, 20)));
      floor.space = space;
      var mass:Number = 0;
      var lowest:Body = null;
      for (var k:int = 0; k < 3; k++) {
        var box:Body = named(new Body(BodyType.DYNAMIC, Vec2.weak(0, 70 - 40 * k)), "box", BALL);
        box.shapes.add(new Polygon(Polygon.box(40, 40)));
        box.space = space;
        box.vpp_inner.validate_mass();
        mass += box.vpp_inner.mass;
        if (k == 0) lowest = box;
      }
      var summed:Number = 0;
      var onBox:Number = 0;
      var onFloor:Number = 0;
      new InteractionListener(CbEvent.ONGOING, InteractionType.COLLISION, FLOOR, BALL, function(cb:InteractionCallback):void {
        if (space.timeStamp != 200) return;
        for (var i:int = 0; i < cb.arbiters.length; i++) {
          var arb:CollisionArbiter = cb.arbiters.at(i).collisionArbiter;
          var n:Vec3 = arb.normalImpulse();
          summed += Math.abs(n.y);
          var up:Vec3 = arb.normalImpulse(lowest);
          var down:Vec3 = arb.normalImpulse(floor);
          onBox += up.y;
          onFloor += down.y;
        }
      }).space = space;
      steps(200);
      var weight:Number = mass * 600 / 60;
      trace("resting impulses: summed over the weight times the step", Math.abs(summed / weight - 1) < 0.01,
            "the box pushed up", onBox < 0, "the floor down", onFloor > 0);
      var fromFloor:Vec3 = lowest.normalImpulse(floor);
      var fromAll:Vec3 = lowest.normalImpulse();
      trace("the lowest box's own queries: from the floor the same", Math.abs(fromFloor.y - onBox) < 1e-9 * weight,
            "from the floor and the box above, the box's own weight", Math.abs(-fromAll.y / (weight / 3) - 1) < 0.01,
            "no fresh contact", lowest.normalImpulse(floor, true).y, "none from a body it does not touch",
            lowest.normalImpulse(ball).y);
      var pushed:Body = new Body(BodyType.DYNAMIC, Vec2.weak(0, 0));
      pushed.shapes.add(new Circle(10));
      pushed.vpp_inner.validate_mass();
      var m:Number = pushed.vpp_inner.mass;
      pushed.applyImpulse(Vec2.weak(100 * m, 0), Vec2.weak(0, 10));
      trace("an impulse below the origin:", pushed.velocity.x, pushed.angularVel < 0);
      Config.sleepDelay = delay;
    }

    private static function shapeOf(kind:String, radius:Number):Shape {
      return kind == "circle" ? new Circle(radius) : new Polygon(Polygon.box(2 * radius, 20));
    }

    // `shape1` is the shape made first (the smaller id) and the collision normal points from it to
    // `shape2`, for a ball falling onto a floor, circles and boxes, either made first.
    private function pairOrder():void {
      for each (var shapes:Array in [["circle", "box"], ["circle", "circle"], ["box", "box"], ["box", "circle"]]) {
        for each (var ballFirst:Boolean in [true, false]) {
          space = new Space(Vec2.weak(0, 600));
          var fallingShape:Shape = null;
          var floorShape:Shape = null;
          if (ballFirst) fallingShape = shapeOf(shapes[0], 10);
          floorShape = shapeOf(shapes[1], 40);
          if (!ballFirst) fallingShape = shapeOf(shapes[0], 10);
          var falling:Body = new Body(BodyType.DYNAMIC, Vec2.weak(0, 50));
          var below:Body = new Body(BodyType.STATIC, Vec2.weak(0, shapes[1] == "circle" ? 120 : 100));
          falling.shapes.add(fallingShape);
          below.shapes.add(floorShape);
          falling.cbTypes.add(BALL);
          below.cbTypes.add(FLOOR);
          falling.space = space;
          below.space = space;
          var seen:String = "nothing";
          new InteractionListener(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR, function(cb:InteractionCallback):void {
            var arb:CollisionArbiter = cb.arbiters.at(0).collisionArbiter;
            seen = "shape1 " + (arb.shape1 === fallingShape ? "falling" : "below") + ", body1 " +
                   (arb.body1 === falling ? "falling" : "below") + ", normal " + Math.round(arb.normal.x) + " " +
                   Math.round(arb.normal.y) + ", " + arb.type + " " + arb.state;
          }).space = space;
          steps(40);
          trace(shapes[0] + " onto " + shapes[1] + (ballFirst ? ", falling made first: " : ", below made first: ") + seen);
        }
      }
    }

    // A pre-listener whose handler logs "PRE int1/int2 swapped" and answers from `flags`.
    private function pre(o1:CbType, o2:CbType, flags:Array, tag:String, precedence:int = 0,
                         type:InteractionType = null):PreListener {
      var calls:int = 0;
      var l:PreListener = new PreListener(type == null ? InteractionType.COLLISION : type, o1, o2, function(cb:PreCallback):PreFlag {
        log.push(space.timeStamp + " PRE " + nameOf(cb.int1) + "/" + nameOf(cb.int2) + " " + cb.swapped + " " + tag);
        return flags[Math.min(calls++, flags.length - 1)];
      }, precedence);
      l.space = space;
      return l;
    }

    // What the space answers for the pair after the change, and the BEGINs heard of any kind.
    private function decision(change:Function):Function {
      return function():void {
        change();
        listen(CbEvent.BEGIN, InteractionType.ANY, BALL, FLOOR);
        log.push("0 answer " + space.interactionType(ball.shapes.at(0), floor.shapes.at(0)));
        steps(40);
      };
    }

    private function preCase(flags:Array):Function {
      return function():void {
        listen(CbEvent.BEGIN, InteractionType.COLLISION, BALL, FLOOR);
        listen(CbEvent.END, InteractionType.COLLISION, BALL, FLOOR);
        pre(FLOOR, BALL, flags, "");
        steps(40);
        trace("  the ball fell through:", ball.position.y > 100);
      };
    }

    private function sleepAndWake():void {
      scene();
      var lines:Array = [];
      var body:Function = function(cb:BodyCallback):void {
        lines.push(space.timeStamp + " " + cb.event + " " + nameOf(cb.body));
      };
      new BodyListener(CbEvent.SLEEP, BALL, body).space = space;
      new BodyListener(CbEvent.WAKE, BALL, body).space = space;
      new BodyListener(CbEvent.BEGIN, BALL, body).space = space;
      var asleep:int = 0;
      for (var i:int = 0; i < 600 && asleep == 0; i++) {
        space.step(1 / 60);
        if (ball.isSleeping) asleep = space.timeStamp;
      }
      ball.velocity = Vec2.weak(50, 0);
      steps(2);
      trace("sleep and wake: asleep from", asleep, "heard", lines.join(", "));
    }
  }
}
