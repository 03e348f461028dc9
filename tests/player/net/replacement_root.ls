// The movie that level_zero loads into level 0: it reports what it finds on its stage.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class replacement_root extends MovieClip {
    private var frame:int = 0;

    public function replacement_root() {
      var url:String = loaderInfo.url;
      trace("replacement root", name, "url", url.substring(url.lastIndexOf("/") + 1), "stage children",
            stage.numChildren);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      ++frame;
      trace("replacement frame", frame, "stage children", stage.numChildren);
      if (frame == 2) removeEventListener(Event.ENTER_FRAME, onFrame);
    }
  }
}
