// Three sources of sound, each alone in its stretch of 1.5 s, which check_sound_sources.py finds in the
// WAV the player writes: a 440 Hz sine at half scale that "sampleData" listeners generate over many
// events, 4096 frames each, for 1 s (each event's array must come empty, at position 0); then, at
// frame 45, the movie's sound 1 (beep.wav) played by Beep, the Sound subclass the movie binds to it;
// then, at frame 90, chord.mp3 loaded by its URL beside the movie and played as soon as it is asked.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.SampleDataEvent;
  import lumio.media.Sound;
  import lumio.media.SoundChannel;
  import lumio.net.URLRequest;

  public class sound_sources extends MovieClip {
    private static const TONE_FRAMES:int = 44100;
    private var frame:int = 0;
    private var written:int = 0;
    private var events:int = 0;
    private var allEmpty:Boolean = true;
    private var tone:Sound = new Sound();

    public function sound_sources() {
      tone.addEventListener(SampleDataEvent.SAMPLE_DATA, onSampleData);
      played("tone", tone.play());
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onSampleData(e:SampleDataEvent):void {
      events++;
      allEmpty = allEmpty && e.data.length == 0 && e.data.position == 0;
      var count:int = Math.min(4096, TONE_FRAMES - written);
      for (var i:int = 0; i < count; i++) {
        var value:Number = 0.5 * Math.sin(2 * Math.PI * 440 * (written + i) / 44100);
        e.data.writeFloat(value);
        e.data.writeFloat(value);
      }
      written += count;
    }

    private function played(name:String, channel:SoundChannel):void {
      channel.addEventListener(Event.SOUND_COMPLETE, function(e:Event):void { trace(name, "complete at frame", frame); });
    }

    private function onFrame(e:Event):void {
      frame++;
      if (frame == 45) {
        trace("tone events", events, "frames", written, "each began empty", allEmpty);
        var beep:Beep = new Beep();
        trace("beep length", Math.round(beep.length), "bytes", beep.bytesLoaded, beep.bytesTotal);
        played("beep", beep.play());
      } else if (frame == 90) {
        var loaded:Sound = new Sound(new URLRequest("chord.mp3"));
        loaded.addEventListener(Event.COMPLETE, function(e:Event):void { trace("loaded bytes", loaded.bytesLoaded); });
        played("loaded", loaded.play());
      }
    }
  }
}

package {
  import lumio.media.Sound;

  public class Beep extends Sound {}
}
