// Unloading level 0 lets the root movie go, with the levels it loaded and the VM its scripts ran on,
// once the frame has ended; a load into level 0 later in the same frame is the one that stands, and it
// finds the stage empty. The movie it loads asks for the reverse in one frame, and nothing follows it.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;

  public class level_zero_unload extends MovieClip {
    private var frame:int = 0;

    public function level_zero_unload() {
      navigateToURL(new URLRequest("level_child.lmv"), "_level1");
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      ++frame;
      trace("unloading root frame", frame, "stage children", stage.numChildren);
      if (frame == 2) {
        navigateToURL(new URLRequest(""), "_level0");
        navigateToURL(new URLRequest("level_zero_release.lmv"), "_level0");
        trace("unloaded level 0, then loaded the next root");
      }
    }
  }
}
