// Loads of a signed library by digest from a loopback server that serves this movie's folder (its
// port is in library_digest.port beside the movie). The digest property keeps 64 hexadecimal digits
// in upper case and refuses anything else with 2034; loads other than URL streams refuse a request
// with a digest (2042). A load with a digest that is not the file's
// completes with nothing to read and stores nothing: the same digest from a missing URL still goes to
// the server (404). A load with the file's digest completes with nothing to read and stores it in the
// library cache; a load with that digest from a URL the server does not have then reads the cached
// copy, without a request.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IOErrorEvent;
  import lumio.errors.IOError;
  import lumio.events.ProgressEvent;
  import lumio.media.Sound;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLStream;
  import lumio.net.navigateToURL;
  import lumio.net.sendToURL;

  public class library_digest extends MovieClip {
    // The SHA-256 of text.txt, as sha256sum gives it.
    private static const kTextDigest:String = "a2f881a0a7c55716e590510c9f578f4be5641d09ecd6b01308a0243bda2af78c";
    private static const kOtherDigest:String = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

    private var steps:Array;
    private var held:Array = [];
    private var server:String;

    public function library_digest() {
      checkDigestProperty();
      checkRefusedLoads();
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        server = "http://127.0.0.1:" + portLoader.data;
        next();
      });
      steps = [
        function():void { loadByDigest("other digest", "/text.txt", kOtherDigest); },
        function():void { loadByDigest("other digest again", "/gone/library.lmz", kOtherDigest); },
        function():void { loadByDigest("fetched", "/text.txt", kTextDigest); },
        function():void { loadByDigest("cached", "/gone/library.lmz", kTextDigest.toUpperCase()); },
        function():void { trace("done"); }
      ];
      portLoader.load(new URLRequest("library_digest.port"));
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    private static function checkDigestProperty():void {
      var request:URLRequest = new URLRequest();
      trace("unset", request.digest);
      request.digest = kTextDigest;
      trace("lower case reads", request.digest);
      var refused:Array = [kTextDigest.substr(1), kTextDigest.substr(1) + "g", kTextDigest + "0", ""];
      for each (var text:String in refused) {
        try {
          request.digest = text;
          trace(text.length, "no error");
        } catch (error:ArgumentError) {
          trace(text.length, error.errorID, error.message, request.digest == kTextDigest.toUpperCase());
        }
      }
      request.digest = null;
      trace("cleared", request.digest);
    }

    // Only URL streams load by digest: the other loads refuse a request with one (2042).
    private static function checkRefusedLoads():void {
      var request:URLRequest = new URLRequest("text.txt");
      request.digest = kTextDigest;
      var loads:Array = [
        ["Loader.load", function():void { new Loader().load(request); }],
        ["Sound.load", function():void { new Sound().load(request); }],
        ["navigateToURL", function():void { navigateToURL(request); }],
        ["sendToURL", function():void { sendToURL(request); }]
      ];
      for each (var load:Array in loads) {
        try {
          load[1]();
          trace(load[0], "no error");
        } catch (error:IOError) {
          trace(load[0], error.errorID, error.message);
        }
      }
    }

    private function loadByDigest(label:String, path:String, digest:String):void {
      var stream:URLStream = new URLStream();
      held.push(stream);
      var request:URLRequest = new URLRequest(server + path);
      request.digest = digest;
      // Bytes read while a fetch by digest runs are dropped when it completes.
      stream.addEventListener(ProgressEvent.PROGRESS, function(event:ProgressEvent):void {
        trace(label, "progress", stream.bytesAvailable);
      });
      stream.addEventListener(HTTPStatusEvent.HTTP_STATUS, function(event:HTTPStatusEvent):void {
        trace(label, "httpStatus", event.status);
      });
      stream.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
        next();
      });
      stream.addEventListener(Event.COMPLETE, function(event:Event):void {
        trace(label, "complete", stream.bytesAvailable, JSON.stringify(stream.readUTFBytes(stream.bytesAvailable)));
        next();
      });
      stream.load(request);
    }
  }
}
