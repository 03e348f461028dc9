// Sounds loaded by URL from files beside the movie: the load events in order, a sound played before
// its data arrived that starts once it is there and completes, the downloaded samples equal to those
// of the same bytes loaded from a ByteArray, the ID3v2 tag's "id3" before "complete", a missing file's
// ioError, the buffer time a sound waits for before it plays, a second load while downloading, and
// close during and after a download. Over HTTP from a loopback server that serves this movie's folder
// (its port is in sound_url.port beside the movie): the request's method, data and header fields
// reach the server, which serves the sound only to a request with its test field.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.media.Sound;
  import lumio.media.SoundChannel;
  import lumio.media.SoundLoaderContext;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLRequestHeader;
  import lumio.utils.ByteArray;

  public class sound_url extends MovieClip {
    private var steps:Array;
    private var frame:int = 0;
    private var loaders:Array = [];

    public function sound_url() {
      steps = [playWhileLoading, tagged, missing, function():void { buffering(400); }, function():void { buffering(600); },
               overHttp, closing];
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { frame++; });
      next();
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    private static function samples(sound:Sound):ByteArray {
      var out:ByteArray = new ByteArray();
      sound.extract(out, 100000, 0);
      return out;
    }

    private function playWhileLoading():void {
      var sound:Sound = new Sound(new URLRequest("chord.mp3"));
      var progress:int = 0;
      trace("loading:", sound.isBuffering, sound.bytesLoaded, sound.length, sound.url.substr(-9));
      try {
        sound.load(new URLRequest("chord.mp3"));
      } catch (e:Error) {
        trace("second load throws", e.errorID, Object(e).constructor);
      }
      var channel:SoundChannel = sound.play();
      trace("played before its data:", channel != null);
      sound.addEventListener(Event.OPEN, function(e:Event):void { trace("open"); });
      sound.addEventListener(ProgressEvent.PROGRESS, function(e:ProgressEvent):void {
        progress++;
        if (e.bytesLoaded == e.bytesTotal) trace("progress to", e.bytesLoaded, "of", e.bytesTotal);
      });
      sound.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("complete:", progress > 0, sound.bytesLoaded, sound.bytesTotal, Math.round(sound.length), sound.isBuffering,
              sound.isURLInaccessible);
        var embedded:Sound = new Sound();
        var bytes:ByteArray = new ChordBytes();
        embedded.loadCompressedDataFromByteArray(bytes, bytes.length);
        var a:ByteArray = samples(sound), b:ByteArray = samples(embedded);
        var same:Boolean = a.length == b.length;
        for (var i:int = 0; same && i < a.length; i++) same = a[i] == b[i];
        trace("samples as the embedded bytes':", a.length, same);
      });
      channel.addEventListener(Event.SOUND_COMPLETE, function(e:Event):void {
        trace("played to its end:", Math.round(channel.position) == Math.round(sound.length));
        next();
      });
    }

    private function tagged():void {
      var sound:Sound = new Sound();
      sound.addEventListener("id3", function(e:Event):void { trace("id3:", sound.id3.songName); });
      sound.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("tagged complete:", Math.round(sound.length));
        next();
      });
      sound.load(new URLRequest("tagged.mp3"));
    }

    private function missing():void {
      var sound:Sound = new Sound(new URLRequest("missing.mp3"));
      sound.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
        trace("missing:", e.errorID, sound.isBuffering, sound.bytesLoaded);
        next();
      });
    }

    // The chord's 470 ms are more than a buffer time of 400 ms: it plays as soon as they arrived; with
    // 600 ms it waits for the end of the download.
    private function buffering(bufferTime:Number):void {
      var sound:Sound = new Sound(new URLRequest("chord.mp3"), new SoundLoaderContext(bufferTime));
      sound.addEventListener(ProgressEvent.PROGRESS, function(e:ProgressEvent):void {
        trace("buffer time", bufferTime, "buffering with the data:", sound.isBuffering);
      });
      sound.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("buffer time", bufferTime, "buffering at the end:", sound.isBuffering);
        next();
      });
    }

    // Each case: method, data, whether the request carries the test field, path. The server records
    // what it received; without the field it refuses the sound. After a redirect the sound's url is
    // the one its data came from; a redirect to another host is refused for the header field.
    private function overHttp():void {
      var cases:Array = [["POST", "a=1&b=2", true, "/gated/chord.mp3"], ["GET", "q=1", true, "/gated/chord.mp3"],
                         ["PUT", "put body", true, "/gated/chord.mp3"], ["POST", "no field", false, "/gated/chord.mp3"],
                         ["GET", null, true, "/redirect/gated/chord.mp3"], ["GET", null, true, "/elsewhere/gated/chord.mp3"]];
      var server:String;
      var nextCase:Function;
      var held:URLLoader = new URLLoader(new URLRequest("sound_url.port"));
      loaders.push(held);
      held.addEventListener(Event.COMPLETE, function(e:Event):void {
        server = "http://127.0.0.1:" + held.data;
        nextCase();
      });
      var report:Function = function(text:String):void {
        var record:URLLoader = new URLLoader(new URLRequest(server + "/last-gated"));
        loaders.push(record);
        record.addEventListener(Event.COMPLETE, function(e:Event):void {
          trace(text, "| received:", record.data);
          nextCase();
        });
      };
      nextCase = function():void {
        if (cases.length == 0) {
          next();
          return;
        }
        var given:Array = cases.shift();
        var request:URLRequest = new URLRequest(server + given[3]);
        request.method = given[0];
        request.data = given[1];
        if (given[2]) request.requestHeaders = [new URLRequestHeader("X-Test", "yes")];
        var sound:Sound = new Sound();
        sound.addEventListener(Event.COMPLETE, function(e:Event):void {
          report(given[0] + " complete: " + sound.bytesLoaded + " " + Math.round(sound.length) + " from " +
                 sound.url.split(server).join(""));
        });
        sound.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
          report(given[0] + " ioError: " + e.errorID);
        });
        sound.addEventListener(SecurityErrorEvent.SECURITY_ERROR, function(e:SecurityErrorEvent):void {
          report(given[0] + " securityError: " + e.errorID + " " +
                 (e.text.indexOf("cannot send HTTP headers to http://localhost:") >= 0) + " " + sound.bytesLoaded);
        });
        sound.load(request);
      };
    }

    private function closing():void {
      var sound:Sound = new Sound(new URLRequest("chord.mp3"));
      sound.addEventListener(Event.COMPLETE, function(e:Event):void { trace("complete after close"); });
      sound.close();
      try {
        sound.close();
      } catch (e:Error) {
        trace("close again throws", e.errorID, Object(e).constructor);
      }
      trace("closed:", sound.bytesLoaded);
    }
  }
}

package {
  import lumio.utils.ByteArray;
  public class ChordBytes extends ByteArray {}
}
