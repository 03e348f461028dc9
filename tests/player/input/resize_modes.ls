// The stage's scale mode drives its layout: in the default mode and in "exactFit" the stage keeps the
// movie's frame size whatever the host window does, and hears no "resize"; "noScale" has the stage
// follow the window, with a "resize" when its size changes (at once when the mode is set). A stage
// invalidated by the resize listener hears "render" after the resize, in the same frame. (No
// independent oracle exists for these sequences: the expected lines follow the rules of the stage's
// layout.)
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class resize_modes extends MovieClip {
    private var frame:int = 0;
    private var resized:Boolean = false;

    public function resize_modes() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      stage.addEventListener(Event.RESIZE, onResize);
      addEventListener(Event.RENDER, onRender);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function size():String {
      return stage.stageWidth + "x" + stage.stageHeight + " " + stage.scaleMode;
    }

    private function onResize(e:Event):void {
      trace("resize to " + size());
      resized = true;
      stage.invalidate();
    }

    private function onFrame(e:Event):void {
      frame++;
      resized = false;
      if (frame == 4 || frame == 9) stage.scaleMode = "noScale";
      if (frame == 7) stage.scaleMode = "exactFit";
      trace("frame " + frame + ": " + size());
    }

    private function onRender(e:Event):void {
      trace("render", resized ? "after the resize" : "at the next frame");
    }
  }
}
