// The host window's resize reaches the stage: content of this version has the stage follow the view's
// size (in every scale mode), with a "resize" event each time the size changes (resize_modes covers
// the scale modes of later content). A stage invalidated by the resize listener hears "render" at the
// next frame's rendering pass (content from version 12 on hears it at once, after the resize). (No
// independent oracle exists for these sequences: the expected lines follow the rules of the stage's
// layout and the render event.)
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class resize_render extends MovieClip {
    private var framesSinceResize:int = -1;

    public function resize_render() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      stage.addEventListener(Event.RESIZE, onResize);
      addEventListener(Event.RENDER, onRender);
      addEventListener(Event.ENTER_FRAME, onFrame);
      trace("ready");
    }

    private function onResize(e:Event):void {
      trace("resize to " + stage.stageWidth + "x" + stage.stageHeight);
      framesSinceResize = 0;
      stage.invalidate();
    }

    private function onFrame(e:Event):void {
      if (framesSinceResize >= 0) framesSinceResize++;
    }

    private function onRender(e:Event):void {
      trace("render", framesSinceResize == 0 ? "at once" : "at the next frame");
    }
  }
}
