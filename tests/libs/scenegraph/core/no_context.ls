// Without a GPU context (cpu render mode) the request ends in error 3702: the instance stops with its
// message over a dark layer on the native overlay, traces it, dispatches "fatalError" with it and
// draws no frames; the root is never made. Its place is printed as "box X Y W H" for
// PixelFrameTest.cpp.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.text.TextField;

  import skylark.core.Skylark;
  import skylark.display.Sprite;

  import testsupport.hex;

  public class no_context extends lumio.display.Sprite {
    private var _instance:Skylark;
    private var _renders:int;
    private var _frame:int;

    public function no_context() {
      _instance = new Skylark(skylark.display.Sprite, stage);
      _instance.addEventListener("fatalError", function (event:*, message:String):void {
        trace("fatalError:", message);
      });
      _instance.addEventListener("render", function ():void { ++_renders; });
      _instance.start();
      addEventListener(Event.ENTER_FRAME, onEnterFrame);
    }

    private function onEnterFrame(event:Event):void {
      if (++_frame != 30) return;
      var overlay:lumio.display.Sprite = _instance.nativeOverlay;
      trace("started", _instance.isStarted, "renders", _renders, "frameID", _instance.frameID, "root", _instance.root,
            "overlay children", overlay.numChildren, "on top", stage.getChildIndex(overlay) == stage.numChildren - 1);
      var box:TextField = overlay.getChildAt(1) as TextField;
      trace("box", box.x, box.y, box.width, box.height, "colour", hex(box.backgroundColor, 6),
            "centred on the framework stage", box.x == (_instance.stage.stageWidth - box.width) / 2,
            box.y == (_instance.stage.stageHeight - box.height) / 2,
            "layer", overlay.getChildAt(0).width, overlay.getChildAt(0).height);
    }
  }
}
