// A sound made by its sampleData listener plays on a channel whose position moves with the clock: headless
// (the sound goes nowhere or into the WAV file), and in a window without a sound device, where the host
// plays it silently (HeadlessLaunchTest runs this movie so).
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.SampleDataEvent;
  import lumio.media.Sound;
  import lumio.media.SoundChannel;

  public class generated_channel extends Sprite {
    private var channel:SoundChannel;
    private var frames:int = 0;

    public function generated_channel() {
      var sound:Sound = new Sound();
      sound.addEventListener(SampleDataEvent.SAMPLE_DATA, fill);
      channel = sound.play();
      trace("a channel: " + (channel != null));
      addEventListener(Event.ENTER_FRAME, frame);
    }

    private function fill(e:SampleDataEvent):void {
      for (var i:int = 0; i < 2047; i++) {
        e.data.writeFloat(0);
        e.data.writeFloat(0);
      }
    }

    private function frame(e:Event):void {
      if (++frames == 6 && channel != null) trace("the position moves: " + (channel.position > 0));
    }
  }
}
