package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.media.Microphone;
  import lumio.media.SoundTransform;

  public class microphone_loopback extends MovieClip {
    private var mic:Microphone;
    private var frame:int = 0;

    public function microphone_loopback() {
      mic = Microphone.getMicrophone();
      mic.setSilenceLevel(0);
      mic.setLoopBack(true);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      frame++;
      if (frame == 30) {
        mic.setLoopBack(false);
        trace("loop back off");
      }
    }
  }
}
