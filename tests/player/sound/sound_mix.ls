// MP3 bytes from a ByteArray played one case every 45 frames (1.5 s), each alone in its stretch of
// sound: check_sound_wav.py compares every stretch of the WAV with mpg123's decoding of the same MP3 shaped
// by sox (volume, remix, trim, mix) or numpy. Traced: the loads' events and length, the channels'
// transforms and positions, and "soundComplete" once per play on the frame after the end was heard.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.SampleDataEvent;
  import lumio.media.Sound;
  import lumio.media.SoundChannel;
  import lumio.media.SoundMixer;
  import lumio.media.SoundTransform;
  import lumio.utils.ByteArray;

  public class sound_mix extends MovieClip {
    private var frame:int = 0;
    private var chord:Sound;
    private var mono:Sound;
    private var stopped:SoundChannel;

    public function sound_mix() {
      chord = load(new ChordBytes());
      mono = load(new MonoBytes());
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function load(bytes:ByteArray):Sound {
      var sound:Sound = new Sound();
      sound.addEventListener("progress", function(e:Event):void { trace("progress", e["bytesLoaded"], e["bytesTotal"]); });
      sound.addEventListener("id3", function(e:Event):void { trace("id3 event"); });
      sound.loadCompressedDataFromByteArray(bytes, bytes.length);
      trace("length", Math.round(sound.length), "buffering", sound.isBuffering, "bytes", sound.bytesLoaded, sound.bytesTotal,
            "position", bytes.position);
      return sound;
    }

    // 0.3 s of a 1 kHz sine at 22.05 kHz in both channels, loaded as raw floats.
    private static function rawTone():Sound {
      var samples:ByteArray = new ByteArray();
      for (var i:int = 0; i < 6615; i++) {
        var value:Number = 0.5 * Math.sin(2 * Math.PI * 1000 * i / 22050);
        samples.writeFloat(value);
        samples.writeFloat(value);
      }
      samples.position = 0;
      var sound:Sound = new Sound();
      sound.loadPCMFromByteArray(samples, 6615, "float", true, 22050);
      return sound;
    }

    // One "sampleData" event of 2047 frames of 0.25 and -0.25: the sound ends after them.
    private static function generatedTone():Sound {
      var sound:Sound = new Sound();
      sound.addEventListener(SampleDataEvent.SAMPLE_DATA, function(e:SampleDataEvent):void {
        for (var i:int = 0; i < 2047; i++) {
          e.data.writeFloat(0.25);
          e.data.writeFloat(-0.25);
        }
      });
      return sound;
    }

    private function play(name:String, sound:Sound, startTime:Number = 0, loops:int = 0,
                          transform:SoundTransform = null):SoundChannel {
      var channel:SoundChannel = sound.play(startTime, loops, transform);
      var t:SoundTransform = channel.soundTransform;
      trace(name, "at frame", frame, "transform", t.volume, t.leftToLeft, t.leftToRight, t.rightToRight, t.rightToLeft);
      channel.addEventListener(Event.SOUND_COMPLETE, function(e:Event):void {
        trace(name, "complete at frame", frame, "position", Math.round(channel.position));
      });
      return channel;
    }

    private function onFrame(e:Event):void {
      // The global transform applies while the sound is mixed, which trails the frames a little.
      switch (frame) {
      case 0: play("plain", chord); break;
      case 45: play("left", chord, 0, 0, new SoundTransform(0.5, -1)); break;
      case 90:
        SoundMixer.soundTransform = new SoundTransform(0.5);
        play("global", chord);
        trace("global volume", SoundMixer.soundTransform.volume);
        break;
      case 134: SoundMixer.soundTransform = new SoundTransform(); break;
      case 135: play("loops", chord, 0, 2); break;
      case 180: play("start", chord, 100); break;
      case 225: play("mono", mono); break;
      case 270:
        play("both", chord, 0, 0, new SoundTransform(0.5));
        play("both", chord, 0, 0, new SoundTransform(0.5));
        break;
      case 315: stopped = play("stop", chord); break;
      case 320:
        var before:Number = stopped.position;
        stopped.stop();
        trace("stopped", before > 0, stopped.position == before);
        break;
      case 360: play("raw", rawTone()); break;
      case 405: play("generated", generatedTone()); break;
      }
      frame++;
    }
  }
}

package {
  import lumio.utils.ByteArray;
  public class ChordBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;
  public class MonoBytes extends ByteArray {}
}
