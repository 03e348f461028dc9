// A movie clip with buttonMode on acts as a button: as the pointer comes over it, presses, releases
// and leaves, it goes to its frames labelled "_over", "_down", "_over" and "_up". A clip without
// buttonMode keeps its frame under the same pointer.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class clip_button_frames extends MovieClip {
    public var clip:MovieClip;
    public var plain:MovieClip;
    private var last:String = "";

    public function clip_button_frames() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      clip.stop();
      plain.stop();
      clip.buttonMode = true;
      addEventListener(Event.ENTER_FRAME, onFrame);
      onFrame(null);
    }

    private function onFrame(e:Event):void {
      var now:String = "clip " + clip.currentLabel + ", plain " + plain.currentLabel;
      if (now == last) return;
      trace(now);
      last = now;
    }
  }
}
