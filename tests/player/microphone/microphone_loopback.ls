// The synthetic microphone's tone played back on the movie's timeline: first as captured, then with a
// sound transform of half volume, then halved again by echo suppression (the timeline's speaker plays),
// then panned to the left, then not at all. check_loopback_wav.py compares the sound written with --wav
// with the tone.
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
      // Asking again for the same timeline changes nothing.
      mic.setLoopBack(true);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      frame++;
      if (frame == 36) {
        mic.soundTransform = new SoundTransform(0.5);
        var transform:SoundTransform = mic.soundTransform;
        trace("transform:", transform.volume);
      } else if (frame == 60) {
        // The speaker plays: echo suppression halves what the microphone captures.
        mic.setUseEchoSuppression(true);
        trace("echo suppression:", mic.useEchoSuppression);
      } else if (frame == 84) {
        // Panned to the left: the right channel falls silent, the left keeps its level.
        mic.soundTransform = new SoundTransform(0.5, -1);
        trace("panned to the left");
      } else if (frame == 120) {
        mic.setLoopBack(false);
        trace("loop back off");
      }
    }
  }
}
