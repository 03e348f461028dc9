// Frame skipping on a desktop platform: with skipUnchangedFrames on, frames in which the framework
// stage did not change are not drawn even while a visible native object lies on the native stage
// (which on a mobile platform keeps every frame drawn), and each change draws one frame.
package {
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.events.Event;

  import skylark.core.Skylark;

  public class desktop_skipping extends Sprite {
    private var _instance:Skylark;
    private var _renders:int;
    private var _frame:int;

    public function desktop_skipping() {
      var visible:Shape = new Shape();
      visible.graphics.beginFill(0x00ff00);
      visible.graphics.drawRect(0, 0, 10, 10);
      addChild(visible);
      _instance = new Skylark(SquareRoot, stage);
      _instance.skipUnchangedFrames = true;
      _instance.addEventListener("render", function ():void { ++_renders; });
      _instance.start();
      addEventListener(Event.ENTER_FRAME, onEnterFrame);
    }

    private function onEnterFrame(event:Event):void {
      ++_frame;
      if (_frame == 8) _instance.root.x = 5;
      if (_frame >= 6) trace("frame", _frame, "renders", _renders, "frameID", _instance.frameID, "profile", _instance.profile);
    }
  }
}

import skylark.display.Quad;
import skylark.display.Sprite;

class SquareRoot extends Sprite {
  public function SquareRoot() { addChild(new Quad(20, 20, 0xff0000)); }
}
