// A loaded child movie plays the microphone back on its timeline; once this movie unloads it, the
// microphone captures no more (nothing else uses it) and the child's speaker goes.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.media.Microphone;
  import lumio.net.URLRequest;

  public class microphone_loopback_unload extends MovieClip {
    private var loader:Loader = new Loader();
    private var mic:Microphone;
    private var frame:int = 0;
    private var unloadAt:int = -1;

    public function microphone_loopback_unload() {
      mic = Microphone.getMicrophone();
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        unloadAt = frame + 12;
      });
      loader.load(new URLRequest("microphone_loopback_unload_child.lmv"));
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      frame++;
      if (frame == unloadAt) {
        trace("capturing before the unload:", mic.activityLevel > 0);
        loader.unload();
      } else if (unloadAt > 0 && frame == unloadAt + 3) {
        trace("activity after the unload:", mic.activityLevel);
      }
    }
  }
}
