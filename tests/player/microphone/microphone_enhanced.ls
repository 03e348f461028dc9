// The enhanced microphone takes over from the plain one: asking for it detaches the plain instance,
// which reports "Microphone.Unavailable" at the next frame and hears nothing more; the enhanced one
// captures the tone from its start; asking for the same mode again detaches nobody, and asking for
// the plain microphone switches back.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.SampleDataEvent;
  import lumio.events.StatusEvent;
  import lumio.media.Microphone;

  public class microphone_enhanced extends MovieClip {
    private var frame:int = 0;
    private var plain:Microphone;
    private var enhanced:Microphone;
    // The instance holds its newest Microphone weakly: one nobody refers to may be collected and hear
    // nothing more.
    private var plainAgain:Microphone;

    public function microphone_enhanced() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function watch(mic:Microphone, label:String):void {
      mic.setSilenceLevel(0);
      mic.addEventListener(StatusEvent.STATUS, function(event:StatusEvent):void {
        trace(label, "status:", event.code, event.level);
      });
      mic.addEventListener(SampleDataEvent.SAMPLE_DATA, function(event:SampleDataEvent):void {
        trace(label, "samples:", event.position, event.data.length / 4);
      });
    }

    private function onFrame(event:Event):void {
      frame++;
      if (frame == 1) {
        plain = Microphone.getMicrophone();
        watch(plain, "plain");
      } else if (frame == 4) {
        var first:Microphone = Microphone.getEnhancedMicrophone();
        trace("enhanced:", first.name, first.index, first.codec, first.enhancedOptions);
        // A second request in the same mode keeps the instance; its newest Microphone hears the events.
        enhanced = Microphone.getEnhancedMicrophone();
        first.gain = 70;
        trace("same instance:", enhanced.gain);
        watch(enhanced, "enhanced");
      } else if (frame == 8) {
        trace("plain again");
        plainAgain = Microphone.getMicrophone();
        watch(plainAgain, "plain again");
      } else if (frame == 11) {
        removeEventListener(Event.ENTER_FRAME, onFrame);
        trace("done");
      }
    }
  }
}
