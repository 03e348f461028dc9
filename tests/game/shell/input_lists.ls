// The input manager's handler lists on a 480x270 screen (four stage pixels a design unit): on each
// tap the first set's begin and press handlers run before the second set's, then the end handlers
// with every out handler after each set's; a press handler only for a touch on its target; over
// handlers for the primary touch only, at once; deleteListeners emptying the first set alone; the
// notices of the release registrations; a registration without a target refused; and the static
// hit tests with their gate, as a table.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.TouchEvent;
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import quenby.utils.Console;
  import testsupport.attempt;

  public class input_lists extends PondwickiOS {
    private var frame:int = 0;
    private var box:Sprite;

    public function input_lists() {
      super();
      var registered:Boolean = false;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        frame += 1;
        if (frame == 90) afterDelete();
        if (frame == 97) hitTests();
        if (registered || AppBase.instance.sRoot == null || AppBase.instance.sRoot.scene == null) return;
        registered = true;
        register();
      });
    }

    private function note(what:String):Function {
      return function():void { trace("frame " + frame + ": " + what); };
    }

    private function register():void {
      box = new Sprite();
      box.graphics.beginFill(0x336699);
      box.graphics.drawRect(0, 0, 100, 100);
      box.graphics.endFill();
      addChild(box);
      var input:MouseManager = MouseManager.instance;
      input.aBegin(note("begin 1"));
      input.aBegin2(note("begin 2"));
      input.aClick(box, note("press 1"));
      input.aDown2(box, note("press 2"));
      input.aEnd(note("end 1"));
      input.aEnd2(note("end 2"));
      input.aOut(box, note("out 1"));
      input.aOut2(box, note("out 2"));
      input.aOver(box, note("over 1"));
      input.aOver2(box, note("over 2"));
      input.aMove2(note("move 2"));
      box.addEventListener(TouchEvent.TOUCH_OVER, input.touchOverHandler);
      Console.echo = true;
      input.aUp(box, null);
      input.rUp2(box, null);
      Console.echo = false;
      attempt("aOver without a target", function():* { input.aOver(null, note("never")); });
      trace("frame " + frame + ": registered, box children take touches: " + box.mouseChildren);
      box.dispatchEvent(new TouchEvent(TouchEvent.TOUCH_OVER, true, false, 0));
      box.dispatchEvent(new TouchEvent(TouchEvent.TOUCH_OVER, true, false, 7));
      trace("frame " + frame + ": over events sent");
    }

    private function afterDelete():void {
      MouseManager.instance.deleteListeners();
      var input:MouseManager = MouseManager.instance;
      trace("frame " + frame + ": after deleteListeners, first set " + input.touchBeginHandlers.length + " " +
            input.touchOutTargets.length + ", second set " + input.touchBeginHandlers2.length + " " + input.touchOutTargets2.length);
    }

    private function hitTests():void {
      var rows:Array = [
        ["hitMouse inside", 50, 50, true, function():* { return MouseManager.hitMouse(box); }],
        ["hitMouse outside", 150, 50, true, function():* { return MouseManager.hitMouse(box); }],
        ["hitMouse moved inside", 150, 50, true, function():* { return MouseManager.hitMouse(box, -60, 0); }],
        ["hitMouse gated", 50, 50, false, function():* { return MouseManager.hitMouse(box); }],
        ["hitMouse gated, forced", 50, 50, false, function():* { return MouseManager.hitMouse(box, 0, 0, true); }],
        ["hitMouseObject inside", 99, 99, true, function():* { return MouseManager.hitMouseObject(box); }],
        ["hitMouseObject gated", 99, 99, false, function():* { return MouseManager.hitMouseObject(box); }],
        ["hitTestPoint2 inside", 0, 0, true, function():* { return MouseManager.hitTestPoint2(box, 10, 10); }],
        ["hitTestPoint2 no target", 0, 0, true, function():* { return MouseManager.hitTestPoint2(null, 10, 10); }],
        ["hitTestPoint2 unforced, disabled", 0, 0, false, function():* { return MouseManager.hitTestPoint2(box, 10, 10, true, false); }],
        ["hitLineMouseObject", 50, 50, true, function():* { return MouseManager.hitLineMouseObject(box, 0, 0, true); }],
        ["getDistanceFromTarget", 30, 40, true, function():* { return MouseManager.getDistanceFromTarget(box); }],
        ["getDistanceFromTarget gated", 30, 40, false, function():* { return MouseManager.getDistanceFromTarget(box); }],
        ["getRotationFromTarget", 30, 40, false, function():* { return MouseManager.getRotationFromTarget(box); }],
        ["getMouseObjects", 50, 50, true, function():* { return MouseManager.getMouseObjects(this).indexOf(box) >= 0; }],
        ["hitMousePointOffset", 50, 50, true, function():* { return MouseManager.hitMousePointOffset(box); }]];
      var self:input_lists = this;
      for each (var row:Array in rows) {
        MouseManager.mMouseX = row[1];
        MouseManager.mMouseY = row[2];
        MouseManager.enabled = row[3];
        MouseManager.mDown = false;
        attempt(row[0], function():* { return row[4].call(self); });
      }
      MouseManager.enabled = true;
    }
  }
}
