// Two instances on one Stage3D share one painter and so one context: both hear the first context
// (one root each, the second's root class given after construction), the painter outlives the first
// instance's disposal and goes with the second's. The root-class rules: a second class given before
// the root exists is ignored, a class once the root exists is refused, and a class that makes no
// display object is refused by name.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import skylark.core.Skylark;
  import skylark.display.Sprite;

  import testsupport.attempt;

  public class sharing extends lumio.display.Sprite {
    private var _first:Skylark;
    private var _second:Skylark;
    private var _frame:int;

    public function sharing() {
      _first = new Skylark(FirstRoot, stage);
      _second = new Skylark(null, stage);
      _second.rootClass = SecondRoot;
      _second.rootClass = FirstRoot;
      trace("one painter", _first.painter == _second.painter, "current is the second", Skylark.current == _second,
            "roots", _first.root, _second.root);
      for each (var instance:Skylark in [_first, _second]) {
        instance.addEventListener("context3DCreate", report);
        instance.addEventListener("rootCreated", report);
      }
      addEventListener(Event.ENTER_FRAME, onEnterFrame);
    }

    private function report(event:*, data:*):void {
      trace(event.target == _first ? "first" : "second", event.type, data is skylark.display.Sprite ? data : "context");
    }

    private function onEnterFrame(event:Event):void {
      if (++_frame != 3) return;
      attempt("second root class once the root exists", function ():* { _first.rootClass = SecondRoot; });
      var third:Skylark = new Skylark(null, stage);
      trace("a third shares the painter", third.painter == _first.painter, "context", third.context == _first.context);
      attempt("a root class that makes no display object", function ():* { third.rootClass = Object; });
      trace("third's root", third.root);
      third.dispose();
      _first.dispose();
      trace("first disposed: context", _second.contextValid, "painter", _second.painter.context != null);
      var fourth:Skylark = new Skylark(null, stage);
      trace("a new instance still finds the painter", fourth.painter == _second.painter);
      fourth.dispose();
      var painterContext:Object = _second.context;
      _second.dispose();
      trace("last disposed: context", painterContext.driverInfo, "current", Skylark.current, "left", Skylark.all.length);
      var fifth:Skylark = new Skylark(null, stage);
      trace("after the last one, a new painter", fifth.painter != _second.painter);
      fifth.dispose();
    }
  }
}

import skylark.display.Sprite;

class FirstRoot extends Sprite {
  public function toString():String { return "[first root]"; }
}

class SecondRoot extends Sprite {
  public function toString():String { return "[second root]"; }
}
