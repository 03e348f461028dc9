// The movie level_zero_unload loads into level 0: at its first frame it asks for a new root movie and
// then unloads level 0 in the same frame, so the unload stands and no root movie plays after it.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;

  public class level_zero_release extends MovieClip {
    public function level_zero_release() {
      var url:String = loaderInfo.url;
      trace("releasing root", url.substring(url.lastIndexOf("/") + 1), "stage children", stage.numChildren);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, onFrame);
      navigateToURL(new URLRequest("replacement_root.lmv"), "_level0");
      navigateToURL(new URLRequest(""), "_level0");
      trace("releasing root asked for a replacement, then unloaded level 0");
    }
  }
}
