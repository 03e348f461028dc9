// The synthetic microphone's tone through "sampleData" events: every event's floats equal numpy's
// samples of the tone at the event's position, at 8 kHz (Nellymoser), at 16 kHz (Speex) and at 8 kHz
// in blocks of four G.711 frames;
// "activity" as the silence level switches the microphone between audible and silent, the positions
// counting the samples captured while silent, and the activity level of the tone.
package {
  import lumio.display.MovieClip;
  import lumio.events.ActivityEvent;
  import lumio.events.Event;
  import lumio.events.SampleDataEvent;
  import lumio.media.Microphone;
  import lumio.net.URLLoader;
  import lumio.net.URLLoaderDataFormat;
  import lumio.net.URLRequest;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  public class microphone_samples extends MovieClip {
    private var mic:Microphone;
    private var tones:Object = {};
    // The loaders under way: a loader nobody refers to may be collected, and its load stops with it.
    private var loaders:Array = [];
    private var frame:int = 0;
    private var events:int = 0;
    private var nextPosition:Number = -1;

    public function microphone_samples() {
      loadTone(8000);
      loadTone(16000);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function loadTone(rate:int):void {
      var loader:URLLoader = new URLLoader();
      loader.dataFormat = URLLoaderDataFormat.BINARY;
      loaders.push(loader);
      loader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var bytes:ByteArray = loader.data;
        bytes.endian = Endian.LITTLE_ENDIAN;
        tones[rate] = bytes;
      });
      loader.load(new URLRequest("microphone_tone_" + rate + ".f32"));
    }

    private function start():void {
      mic = Microphone.getMicrophone();
      mic.setSilenceLevel(0);
      trace("before capture:", mic.activityLevel);
      mic.addEventListener(ActivityEvent.ACTIVITY, function(event:ActivityEvent):void {
        trace("activity:", event.activating, "level", mic.activityLevel);
      });
      mic.addEventListener(SampleDataEvent.SAMPLE_DATA, onSamples);
    }

    // The samples of an event against numpy's tone at the microphone's rate.
    private function onSamples(event:SampleDataEvent):void {
      var tone:ByteArray = tones[mic.rate * 1000];
      var count:int = event.data.length / 4;
      var differs:int = -1;
      for (var i:int = 0; i < count && differs < 0; i++) {
        tone.position = (event.position + i) * 4;
        if (event.data.readFloat() != tone.readFloat()) differs = i;
      }
      // Positions follow on from the last event unless silent samples came between.
      var follows:String = nextPosition < 0 ? "first" : (event.position == nextPosition ? "follows" : "skips " + (event.position - nextPosition));
      nextPosition = event.position + count;
      events++;
      trace("samples at", mic.rate, "kHz:", event.position, count, follows, differs < 0 ? "as numpy" : "differs at " + differs);
    }

    // The capture starts at a frame's tick once both tones are loaded, so that its blocks fall due at
    // the same frames in every run.
    private function onFrame(event:Event):void {
      if (mic == null) {
        if (tones[8000] != null && tones[16000] != null) start();
        return;
      }
      frame++;
      if (frame == 6) {
        trace("quiet from here; events so far", events > 0);
        // Half the full level is above the tone's mean: quiet, and silent at the second quiet block.
        mic.setSilenceLevel(50, 0);
      } else if (frame == 12) {
        trace("audible again");
        mic.setSilenceLevel(0);
      } else if (frame == 18) {
        trace("speex at 16 kHz");
        mic.codec = "speex";
        nextPosition = -1;
      } else if (frame == 22) {
        trace("pcma at 8 kHz, 4 frames a packet");
        mic.codec = "pcma";
        mic.framesPerPacket = 4;
        nextPosition = -1;
      } else if (frame == 26) {
        mic.removeEventListener(SampleDataEvent.SAMPLE_DATA, onSamples);
        trace("listener removed; level", mic.activityLevel);
      } else if (frame == 28) {
        // Nobody consumes the microphone: its capture has stopped.
        trace("after capture:", mic.activityLevel);
        removeEventListener(Event.ENTER_FRAME, onFrame);
      }
    }
  }
}
