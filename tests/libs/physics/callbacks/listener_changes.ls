// Listeners and callback types that change while a ball rests on a floor, each scene a row of the
// table, the events written as they are heard: a pre-listener made mid-contact is asked from the next
// step, not while its event is BEGIN, again once it is PRE again, and no more once it left the space;
// the ball's types changed mid-contact, so that its set of types sorts after the floor's and then
// before it again, leave a listener of the floor and the ball hearing ONGOING with its interactors
// in the order of its option types; a listener made or removed mid-contact starts or stops hearing
// ONGOING from the next step while the one beside it hears on.
package {
  import lumio.display.Sprite;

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
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Interactor;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class listener_changes extends Sprite {
    private static var BALL:CbType = new CbType();
    private static var FLOOR:CbType = new CbType();
    private static var HEAVY:CbType = new CbType();

    private var log:Array = [];
    private var space:Space = null;
    private var ball:Body = null;

    private static function named(b:Body, name:String, type:CbType):Body {
      b.userData.name = name;
      b.cbTypes.add(type);
      return b;
    }

    private static function nameOf(x:Interactor):String {
      return x.userData.name;
    }

    // A ball of radius 10 above a static floor whose top is at y 90; it touches the floor from step 19.
    private function scene():void {
      space = new Space(Vec2.weak(0, 600));
      var floor:Body = named(new Body(BodyType.STATIC, Vec2.weak(0, 100)), "floor", FLOOR);
      floor.shapes.add(new Polygon(Polygon.box(400, 20)));
      floor.space = space;
      ball = named(new Body(BodyType.DYNAMIC, Vec2.weak(0, 50)), "ball", BALL);
      ball.shapes.add(new Circle(10));
      ball.space = space;
      log = [];
    }

    private function listen(event:CbEvent, o1:*, o2:*, tag:String):Listener {
      var l:InteractionListener = new InteractionListener(event, InteractionType.COLLISION, o1, o2, function(cb:InteractionCallback):void {
        log.push(space.timeStamp + " " + cb.event + " " + nameOf(cb.int1) + "/" + nameOf(cb.int2) + " " + tag);
      });
      l.space = space;
      return l;
    }

    // A pre-listener that logs "PRE int1/int2" and accepts for this step only, so that it is asked
    // every step.
    private function pre():Listener {
      var l:PreListener = new PreListener(InteractionType.COLLISION, FLOOR, BALL, function(cb:PreCallback):PreFlag {
        log.push(space.timeStamp + " PRE " + nameOf(cb.int1) + "/" + nameOf(cb.int2));
        return PreFlag.ACCEPT_ONCE;
      });
      l.space = space;
      return l;
    }

    private function steps(n:int):void {
      for (var i:int = 0; i < n; i++) space.step(1 / 60);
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

    public function listener_changes() {
      var cases:Array = [
        ["a pre-listener made mid-contact, turned BEGIN, PRE again, then removed", function():void {
          steps(30);
          var l:Listener = pre();
          steps(3);
          l.event = CbEvent.BEGIN;
          steps(2);
          l.event = CbEvent.PRE;
          steps(2);
          l.space = null;
          steps(2);
        }],
        ["the ball's types changed under a listener of the other order", function():void {
          listen(CbEvent.ONGOING, FLOOR, new OptionType([BALL, HEAVY]), "reversed");
          steps(25);
          ball.cbTypes.add(HEAVY);
          ball.cbTypes.remove(BALL);
          steps(3);
          ball.cbTypes.add(BALL);
          ball.cbTypes.remove(HEAVY);
          steps(3);
        }],
        ["a listener made mid-contact beside another, then the other removed", function():void {
          var first:Listener = listen(CbEvent.ONGOING, BALL, FLOOR, "first");
          steps(22);
          listen(CbEvent.ONGOING, FLOOR, BALL, "second");
          steps(2);
          first.space = null;
          steps(2);
        }]];
      for each (var c:Array in cases) {
        scene();
        c[1]();
        trace(c[0] + ": " + written());
      }
    }
  }
}
