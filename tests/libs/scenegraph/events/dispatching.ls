// The framework's own event model: listeners added and removed during a dispatch, listener arity,
// bubbling up a display chain with stopPropagation and stopImmediatePropagation, a bubbling event on a
// plain dispatcher, targets restored after a nested dispatch, and pooled events handed back empty.
package {
  import lumio.display.Sprite;

  import skylark.display.Sprite;
  import skylark.events.Event;
  import skylark.events.EventDispatcher;
  import skylark.events.KeyboardEvent;
  import skylark.events.ResizeEvent;

  import testsupport.show;

  public class dispatching extends lumio.display.Sprite {
    private var lines:Array = [];

    public function dispatching() {
      var d:EventDispatcher = new EventDispatcher();
      var late:Function = function():void { lines.push("late"); };
      var second:Function = function():void { lines.push("second"); };
      var first:Function = function():void {
        lines.push("first");
        d.addEventListener("x", late);
        d.removeEventListener("x", second);
      };
      d.addEventListener("x", first);
      d.addEventListener("x", first);
      d.addEventListener("x", second);
      d.dispatchEventWith("x");
      trace("dispatch 1", lines.join(" "));
      lines = [];
      d.dispatchEventWith("x");
      trace("dispatch 2", lines.join(" "));

      var e:EventDispatcher = new EventDispatcher();
      e.addEventListener("args", function():void { lines.push("none"); });
      e.addEventListener("args", function(ev:Event):void { lines.push("event " + ev.type); });
      e.addEventListener("args", function(ev:Event, data:*):void { lines.push("data " + data); });
      lines = [];
      e.dispatchEventWith("args", false, 42);
      trace("arity", lines.join(", "));

      // Bubbling up grand > parent > child.
      var grand:skylark.display.Sprite = new skylark.display.Sprite();
      var parent:skylark.display.Sprite = new skylark.display.Sprite();
      var child:skylark.display.Sprite = new skylark.display.Sprite();
      grand.addChild(parent);
      parent.addChild(child);
      grand.name = "grand";
      parent.name = "parent";
      child.name = "child";
      var stopper:String = null;
      var stopImmediately:Boolean = false;
      for each (var node:skylark.display.Sprite in [grand, parent, child]) {
        for each (var n:int in [1, 2]) {
          node.addEventListener("bubble", listenerFor(node.name + n, function(ev:Event):void {
            if (stopper && (ev.currentTarget as skylark.display.Sprite).name == stopper) {
              if (stopImmediately) ev.stopImmediatePropagation(); else ev.stopPropagation();
            }
          }));
        }
      }
      var cases:Array = [[null, false], ["parent", false], ["parent", true]];
      for each (var row:Array in cases) {
        stopper = row[0];
        stopImmediately = row[1];
        lines = [];
        child.dispatchEventWith("bubble", true);
        trace("bubble stop", stopper, stopImmediately ? "immediately" : "", ":", lines.join(" "));
      }
      lines = [];
      e.addEventListener("bubble", listenerFor("plain", null));
      e.dispatchEventWith("bubble", true);
      trace("bubble on a plain dispatcher", lines.join(" "));

      // Re-dispatching an event from a listener restores its target afterwards.
      var outer:EventDispatcher = new EventDispatcher();
      var inner:EventDispatcher = new EventDispatcher();
      inner.addEventListener("again", function(ev:Event):void { lines.push("inner target is inner " + (ev.target == inner)); });
      outer.addEventListener("again", function(ev:Event):void { inner.dispatchEvent(ev); });
      var event:Event = new Event("again");
      lines = [];
      outer.dispatchEvent(event);
      trace("nested", lines.join(" "), "target is outer", event.target == outer);

      // The pooled event comes back empty and is handed out again.
      var seen:Event;
      e.addEventListener("pooled", function(ev:Event):void { seen = ev; });
      e.dispatchEventWith("pooled", false, "payload");
      trace("pooled after dispatch", show(seen.data), seen.target, seen.currentTarget, Event.fromPool("next") === seen);

      // All listeners removed: no listener, but the type's key remains.
      var f:Function = function():void {};
      e.addEventListener("gone", f);
      e.removeEventListener("gone", f);
      trace("removed all", e.hasEventListener("gone"));
      e.removeEventListeners("");
      trace("removeEventListeners(\"\")", e.hasEventListener("args"));

      trace(new Event("added"), new KeyboardEvent("keyDown", 0, 17).data, new KeyboardEvent("keyDown", 0, 17).bubbles);
      var resize:ResizeEvent = new ResizeEvent("resize", 1024, 768);
      trace(resize, resize.width, resize.height, resize.data);
    }

    private function listenerFor(label:String, then:Function):Function {
      return function(ev:Event):void {
        lines.push(label);
        if (then != null) then(ev);
      };
    }
  }
}
