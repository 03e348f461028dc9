// A movie loaded into level 0 replaces the root movie: the content is reset when the request is
// dispatched (the old root stops playing at once), and the host loads the new movie once that frame
// has ended. The levels above go with the old content.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;
  import lumio.ui.GameInput;

  public class level_zero extends MovieClip {
    private var frame:int = 0;
    // Alive when the replacement comes: its state must not outlive this movie's VM.
    private var input:GameInput = new GameInput();

    public function level_zero() {
      trace("first root", name);
      navigateToURL(new URLRequest("level_child.lmv"), "_level1");
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      ++frame;
      var names:Array = [];
      for (var i:int = 0; i < stage.numChildren; ++i) {
        var child:DisplayObject = stage.getChildAt(i);
        names.push(child == null ? "null" : child.name);
      }
      trace("first root frame", frame, "stage", names.join(", "));
      if (frame == 3) {
        // A movie that cannot be read replaces nothing: this one plays on.
        navigateToURL(new URLRequest("missing_root.lmv"), "_level0");
        trace("asked for a missing root");
      } else if (frame == 4) {
        // Two requests in one frame make one replacement: the new root starts once.
        navigateToURL(new URLRequest("replacement_root.lmv"), "_level0");
        navigateToURL(new URLRequest("replacement_root.lmv"), "_level0");
        trace("queued the replacement");
      }
    }
  }
}
