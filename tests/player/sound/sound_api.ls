// The sound API around playing: SoundTransform's pan, transforms read back in whole percentages, the
// argument errors of loads, play, close and SoundMixer, ID3v1.1 and ID3v2.3 tags, extract at two rates, raw
// samples loaded at 22.05 kHz, a generated sound that ends after 2047 frames, the spectrum's size
// and the peaks' first read.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.SampleDataEvent;
  import lumio.media.ID3Info;
  import lumio.media.Sound;
  import lumio.media.SoundChannel;
  import lumio.media.SoundMixer;
  import lumio.media.SoundTransform;
  import lumio.utils.ByteArray;

  public class sound_api extends MovieClip {
    private var frame:int = 0;
    private var chordChannel:SoundChannel;

    public function sound_api() {
      transforms();
      errors();
      tags();
      extraction();
      rawSamples();
      generated();
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private static function loaded(bytes:ByteArray):Sound {
      var sound:Sound = new Sound();
      sound.loadCompressedDataFromByteArray(bytes, bytes.length);
      return sound;
    }

    private function transforms():void {
      var t:SoundTransform = new SoundTransform(1, -1);
      trace("pan -1:", t.leftToLeft.toFixed(4), t.rightToRight, t.pan);
      t.leftToRight = 0.25;
      trace("pan with a cross term:", t.pan);
      chordChannel = loaded(new ChordBytes()).play();
      chordChannel.soundTransform = new SoundTransform(0.555, 0);
      trace("volume read back:", chordChannel.soundTransform.volume);
      trace("first peak read:", chordChannel.leftPeak, chordChannel.rightPeak);
    }

    private static function attempt(name:String, action:Function):void {
      try {
        action();
        trace(name, "passes");
      } catch (e:Error) {
        trace(name, "throws", e.errorID, Object(e).constructor);
      }
    }

    private function errors():void {
      var empty:Sound = new Sound();
      attempt("load null", function():void { empty.loadCompressedDataFromByteArray(null, 1); });
      attempt("load past the bytes", function():void {
        var few:ByteArray = new ByteArray();
        few.writeInt(1);
        empty.loadCompressedDataFromByteArray(few, 5);
      });
      attempt("load nothing", function():void { empty.loadCompressedDataFromByteArray(new ByteArray(), 0); });
      attempt("play an empty sound", function():void { empty.play(); });
      attempt("close without a download", function():void { empty.close(); });
      attempt("pcm format", function():void { empty.loadPCMFromByteArray(new ByteArray(), 1, "double"); });
      attempt("pcm rate", function():void { empty.loadPCMFromByteArray(new ByteArray(), 1, "float", true, 1); });
      attempt("channel transform null", function():void { chordChannel.soundTransform = null; });
      attempt("global transform null", function():void { SoundMixer.soundTransform = null; });
      attempt("spectrum null", function():void { SoundMixer.computeSpectrum(null); });
      attempt("spectrum stretch", function():void { SoundMixer.computeSpectrum(new ByteArray(), false, -1); });
      attempt("buffer time", function():void { SoundMixer.bufferTime = -1; });
      attempt("mode voice", function():void { SoundMixer.audioPlaybackMode = "voice"; });
      trace("mode", SoundMixer.audioPlaybackMode);
      attempt("mode bogus", function():void { SoundMixer.audioPlaybackMode = "bogus"; });
      attempt("mode ambient", function():void { SoundMixer.audioPlaybackMode = "ambient"; });
      trace("mode", SoundMixer.audioPlaybackMode);
      SoundMixer.audioPlaybackMode = "media";
      attempt("load twice", function():void { loaded(new MonoBytes()).load(null); });
    }

    private function tags():void {
      var id3:ID3Info = loaded(new MonoBytes()).id3;
      trace("id3:", id3.songName, "/", id3.artist, "/", id3.album, "/", id3.year, "/", id3.comment, "/", id3.track, "/", id3.genre);
      trace("no tags:", loaded(new ChordBytes()).id3.songName);
      var tagged:Sound = new Sound();
      tagged.addEventListener("id3", function(e:Event):void { trace("id3 event of the ID3v2 tag"); });
      var bytes:ByteArray = new TaggedBytes();
      tagged.loadCompressedDataFromByteArray(bytes, bytes.length);
      var v2:ID3Info = tagged.id3;
      trace("id3v2:", v2.songName, "/", v2.artist, "/", v2.track, "/", v2.TIT2, "/", v2.COMM.length, v2.COMM[0], "/", v2.comment,
            "/ length", Math.round(tagged.length));
    }

    private function extraction():void {
      var out:ByteArray = new ByteArray();
      out.endian = "littleEndian";
      var chord:Sound = loaded(new ChordBytes());
      trace("extract 1000:", chord.extract(out, 1000, 0), out.length);
      trace("extract on:", chord.extract(out, 500), out.length);
      trace("extract past the end:", chord.extract(out, 100000, 20000), out.length);
      var mono:ByteArray = new ByteArray();
      trace("extract 22 kHz mono:", loaded(new MonoBytes()).extract(mono, 100, 0), mono.length);
      mono.position = 0;
      var same:Boolean = true;
      for (var i:int = 0; i < 100; i += 2) {
        var l:Number = mono.readFloat(), r:Number = mono.readFloat(), l2:Number = mono.readFloat(), r2:Number = mono.readFloat();
        if (l != r || l != l2 || r != r2) same = false;
      }
      trace("each mono sample four times:", same);
    }

    private function rawSamples():void {
      var samples:ByteArray = new ByteArray();
      for (var i:int = 0; i < 1000; i++) {
        samples.writeFloat(Math.sin(i / 10) / 2);
        samples.writeFloat(0);
      }
      samples.position = 0;
      var raw:Sound = new Sound();
      raw.loadPCMFromByteArray(samples, 1000, "float", true, 22050);
      trace("raw samples:", raw.length.toFixed(3), raw.bytesTotal, samples.position);
      var channel:SoundChannel = raw.play();
      channel.addEventListener(Event.SOUND_COMPLETE, function(e:Event):void { trace("raw complete at frame", frame); });
    }

    private function generated():void {
      var sound:Sound = new Sound();
      var events:int = 0;
      sound.addEventListener(SampleDataEvent.SAMPLE_DATA, function(e:SampleDataEvent):void {
        trace("sampleData at", e.position, "frame", frame);
        events++;
        for (var i:int = 0; i < 2047; i++) {
          e.data.writeFloat(0.25);
          e.data.writeFloat(-0.25);
        }
      });
      var channel:SoundChannel = sound.play(500);
      channel.addEventListener(Event.SOUND_COMPLETE, function(e:Event):void {
        trace("generated complete at frame", frame, "after", events, "event");
      });
    }

    private function onFrame(e:Event):void {
      if (frame == 5) {
        var spectrum:ByteArray = new ByteArray();
        SoundMixer.computeSpectrum(spectrum, true, 0);
        trace("spectrum:", spectrum.length, spectrum.position);
        var before:Number = chordChannel.position;
        chordChannel.stop();
        trace("position kept after stop:", chordChannel.position == before, before > 0);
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

package {
  import lumio.utils.ByteArray;
  public class TaggedBytes extends ByteArray {}
}
