// A request whose window names a level loads its movie into that level at the next frame instead of
// navigating: the movie's root clip shows under the stage above the root movie, and an empty URL into
// the level takes it off again. The level's root clip is on the stage one frame before its object is
// constructed, so getChildAt answers null for it in that frame. Display objects that script makes without a name are named by the
// player's instance counter.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;

  public class levels extends MovieClip {
    private var frame:int = 0;

    public function levels() {
      var names:Array = [];
      for (var i:int = 0; i < 3; ++i) names.push(new Sprite().name);
      trace("unnamed sprites:", names.join(" "));
      var named:Sprite = new Sprite();
      named.name = "mine";
      trace("named sprite:", named.name);
      navigateToURL(new URLRequest("level_child.lmv"), "_level1");
      trace("queued the load, stage children", stage.numChildren);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function describeStage():String {
      var parts:Array = [];
      for (var i:int = 0; i < stage.numChildren; ++i) {
        var child:DisplayObject = stage.getChildAt(i);
        parts.push(child == null ? "null" : child.name);
      }
      return stage.numChildren + " [" + parts.join(", ") + "]";
    }

    private function onFrame(event:Event):void {
      ++frame;
      trace("frame", frame, "stage", describeStage());
      if (frame == 3) {
        navigateToURL(new URLRequest(""), "_level1");
        trace("queued the unload");
      }
      if (frame == 5) removeEventListener(Event.ENTER_FRAME, onFrame);
    }
  }
}
