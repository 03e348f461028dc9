// Faults the listeners must come through soundly. One option type shared by two listeners in a space
// tells both of a change, so both register with a type included later, and each keeps working when
// the other leaves. A handler that throws leaves `step` with its error; the space stays usable: the
// next step runs, delivers what was still queued first, and a step can be called again. An
// interaction group nested in itself or in a group nested in it is refused with an error. Listener
// texts, events a kind does not take, and option types that include an excluded type.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;
  import testsupport.errorText;

  import vodi.callbacks.BodyListener;
  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.InteractionCallback;
  import vodi.callbacks.InteractionListener;
  import vodi.callbacks.InteractionType;
  import vodi.callbacks.OptionType;
  import vodi.callbacks.PreListener;
  import vodi.dynamics.InteractionGroup;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class faults extends Sprite {
    private var log:Array = [];
    private var space:Space = null;

    // Balls of radius 10 at x 0 and 100 above a static floor whose top is at y 90.
    private function scene(ballType:CbType, floorType:CbType):Body {
      space = new Space(Vec2.weak(0, 600));
      var floor:Body = new Body(BodyType.STATIC, Vec2.weak(0, 100));
      floor.shapes.add(new Polygon(Polygon.box(400, 20)));
      floor.cbTypes.add(floorType);
      floor.space = space;
      for each (var x:Number in [0, 100]) {
        var ball:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, 50));
        ball.shapes.add(new Circle(10));
        ball.cbTypes.add(ballType);
        ball.space = space;
      }
      log = [];
      return floor;
    }

    private function hear(tag:String):Function {
      return function(cb:InteractionCallback):void {
        log.push(space.timeStamp + " " + cb.event + " " + tag);
      };
    }

    private function steps(n:int):void {
      for (var i:int = 0; i < n; i++) space.step(1 / 60);
    }

    public function faults() {
      sharedOptions();
      throwingHandler();
      nestedGroups();
      texts();
    }

    private function sharedOptions():void {
      var ball:CbType = new CbType();
      var floorType:CbType = new CbType();
      scene(ball, floorType);
      var shared:OptionType = new OptionType();
      var a:InteractionListener = new InteractionListener(CbEvent.BEGIN, InteractionType.COLLISION, shared, floorType, hear("A"));
      var b:InteractionListener = new InteractionListener(CbEvent.BEGIN, InteractionType.COLLISION, shared, floorType, hear("B"));
      a.space = space;
      b.space = space;
      shared.including(ball);
      steps(40);
      trace("one option type, two listeners, a type included in the space:", log.join(", "));
      scene(ball, floorType);
      a.space = space;
      b.space = space;
      a.space = null;
      shared.excluding(ball);
      shared.including(ball);
      steps(40);
      trace("the first leaves, the type taken out and in again:", log.join(", "), "options of both the same object",
            a.options1 === b.options1);
    }

    private function throwingHandler():void {
      var ball:CbType = new CbType();
      var floorType:CbType = new CbType();
      scene(ball, floorType);
      var thrown:Boolean = false;
      new InteractionListener(CbEvent.BEGIN, InteractionType.COLLISION, ball, floorType, function(cb:InteractionCallback):void {
        log.push(space.timeStamp + " BEGIN throws " + !thrown);
        if (!thrown) {
          thrown = true;
          throw new Error("from the handler");
        }
      }).space = space;
      new InteractionListener(CbEvent.ONGOING, InteractionType.COLLISION, ball, floorType, hear("ongoing")).space = space;
      var failed:String = "";
      for (var i:int = 0; i < 21; i++) {
        try {
          space.step(1 / 60);
        } catch (e:Error) {
          failed += space.timeStamp + " (" + e.message + ") ";
        }
      }
      trace("a throwing handler: steps that failed", failed + "then", log.join(", "));
      var failure:String = "";
      scene(ball, floorType);
      new InteractionListener(CbEvent.BEGIN, InteractionType.COLLISION, ball, floorType, function(cb:InteractionCallback):void {
        try {
          space.step(1 / 60);
        } catch (e:Error) {
          failure = errorText(e);
        }
      }).space = space;
      steps(20);
      trace("a step from a handler:", failure);
    }

    private function nestedGroups():void {
      var outer:InteractionGroup = new InteractionGroup();
      var inner:InteractionGroup = new InteractionGroup();
      var innermost:InteractionGroup = new InteractionGroup();
      inner.group = outer;
      innermost.group = inner;
      attempt("a group in itself:", function():void { outer.group = outer; });
      attempt("a group in its grandchild:", function():void { outer.group = innermost; });
      trace("left as they were:", outer.group, inner.group === outer, innermost.group === inner);
    }

    private function texts():void {
      var t:CbType = new CbType();
      var wrong:BodyListener = new BodyListener(CbEvent.BEGIN, t, null);
      trace("a body listener on BEGIN:", wrong.event, String(wrong).substr(0, 18));
      var il:InteractionListener = new InteractionListener(CbEvent.ONGOING, InteractionType.ANY, CbType.ANY_BODY, null, null, 3);
      trace("texts:", il.interactionType, il, new PreListener(InteractionType.SENSOR, t, t, null), "type", il.type);
      var o:OptionType = new OptionType(null, t);
      o.including(t);
      var once:String = o.toString();
      o.including(t);
      trace("including an excluded type:", once, "then", o);
      il.event = CbEvent.END;
      il.precedence = -5;
      trace("event and precedence set:", il.event, il.precedence);
    }
  }
}
