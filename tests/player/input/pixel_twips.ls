// Pixels become twips on every script path the same way: the setters of x, y, width and height, and the
// points of localToGlobal and globalToLocal, truncate toward zero (0.04 is no twip, -3.33 is -66 twips,
// 10.07 is 201 twips); the pointer's pixel positions are whole twips, so mouseX, stageX and localX of
// mouse and touch events agree at the stage's first pixel, at pixel 200 and at its last pixel, and a
// press at x = 0 over a sprite that fills the stage reaches the sprite.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.MouseEvent;
  import lumio.events.TouchEvent;
  import lumio.geom.Point;
  import lumio.text.TextField;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;

  public class pixel_twips extends MovieClip {
    public var full:Sprite;
    public var inner:Sprite;

    public function pixel_twips() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      checkSetters();
      checkPoints();
      for each (var type:String in [MouseEvent.MOUSE_MOVE, MouseEvent.MOUSE_DOWN, MouseEvent.MOUSE_UP]) {
        stage.addEventListener(type, onMouse);
      }
      Multitouch.inputMode = MultitouchInputMode.TOUCH_POINT;
      for each (type in [TouchEvent.TOUCH_BEGIN, TouchEvent.TOUCH_MOVE, TouchEvent.TOUCH_END]) {
        stage.addEventListener(type, onTouch);
      }
    }

    private static function nameOf(target:Object):String {
      return target is Sprite || target is TextField ? target.name : "stage";
    }

    // Each property of each kind of object, set to values that tell truncation from rounding.
    private function checkSetters():void {
      var box:Sprite = new Sprite();
      box.graphics.beginFill(0);
      box.graphics.drawRect(0, 0, 100, 100);
      var targets:Array = [["sprite", box, ["x", "y", "width", "height"]],
                           ["field", new TextField(), ["x", "y", "width", "height"]]];
      var values:Array = [0.04, -0.04, -3.33, 10.07, 10.08, 3.999];
      for each (var target:Array in targets) {
        for each (var property:String in target[2]) {
          var got:Array = [];
          for each (var value:Number in values) {
            target[1][property] = 50;
            target[1][property] = value;
            got.push(target[1][property]);
          }
          trace("set", target[0], property, got.join(" "));
        }
      }
    }

    private function checkPoints():void {
      var points:Array = [new Point(0.04, -3.33), new Point(10.07, -0.04), new Point(-10.08, 3.999)];
      for each (var p:Point in points) {
        var global:Point = inner.localToGlobal(p);
        var local:Point = inner.globalToLocal(p);
        trace("point", p.x, p.y, "localToGlobal", global.x, global.y, "globalToLocal", local.x, local.y);
      }
    }

    private function onMouse(e:MouseEvent):void {
      trace(e.type, nameOf(e.target), "stage", e.stageX, e.stageY, "local", e.localX, e.localY, "mouse",
            stage.mouseX, stage.mouseY, "inner", inner.mouseX, inner.mouseY);
    }

    private function onTouch(e:TouchEvent):void {
      trace(e.type, nameOf(e.target), "stage", e.stageX, e.stageY, "local", e.localX, e.localY);
    }
  }
}
