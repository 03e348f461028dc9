// Content of version 9 loads from a loopback server that serves this movie's folder (its port is in
// http_error_bodies.port beside the movie): a missing file's answer (status 404) opens and ends with
// ioError 2032 without its length or body, which only content of version 10 and later reads; a file
// that exists arrives whole, through URLStream and URLLoader alike. A stream or loader that listens
// for "httpResponseStatus" hears the answer's status, URL and fields first and reads a 404 answer
// whole, to "complete".
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IEventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLRequestHeader;
  import lumio.net.URLStream;

  public class http_error_bodies extends MovieClip {
    private var steps:Array;
    private var held:Array = [];
    private var server:String;

    public function http_error_bodies() {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        server = "http://127.0.0.1:" + portLoader.data;
        next();
      });
      steps = [
        function():void { stream("missing stream", server + "/missing.txt"); },
        function():void { load("missing loader", server + "/missing.txt"); },
        function():void { stream("text stream", server + "/text.txt"); },
        function():void { load("text loader", server + "/text.txt"); },
        function():void { stream("heard stream", server + "/missing.txt", true); },
        function():void { load("heard loader", server + "/missing.txt", true); },
        function():void { stream("heard redirect", server + "/redirect/text.txt", true); },
        function():void { trace("done"); }
      ];
      portLoader.load(new URLRequest("http_error_bodies.port"));
    }

    private function next():void {
      steps.shift()();
    }

    private function watch(label:String, target:IEventDispatcher, done:Function, hears:Boolean):void {
      held.push(target);
      if (hears) {
        target.addEventListener(HTTPStatusEvent.HTTP_RESPONSE_STATUS, function(event:HTTPStatusEvent):void {
          var type:String = "none";
          for each (var field:URLRequestHeader in event.responseHeaders) {
            if (field.name.toLowerCase() == "content-type") type = field.value;
          }
          trace(label, "httpResponseStatus", event.status, event.redirected,
                event.responseURL.split(server).join("<server>"), type);
        });
      }
      target.addEventListener(Event.OPEN, function(event:Event):void { trace(label, "open"); });
      target.addEventListener(ProgressEvent.PROGRESS, function(event:ProgressEvent):void {
        trace(label, "progress", event.bytesLoaded, event.bytesTotal);
      });
      target.addEventListener(HTTPStatusEvent.HTTP_STATUS, function(event:HTTPStatusEvent):void {
        trace(label, "httpStatus", event.status);
      });
      target.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
        next();
      });
      target.addEventListener(Event.COMPLETE, function(event:Event):void {
        done();
        next();
      });
    }

    private function stream(label:String, url:String, hears:Boolean = false):void {
      var reader:URLStream = new URLStream();
      watch(label, reader, function():void {
        trace(label, "complete", reader.bytesAvailable, reader.readUTFBytes(reader.bytesAvailable).indexOf("404") >= 0);
      }, hears);
      reader.load(new URLRequest(url));
    }

    private function load(label:String, url:String, hears:Boolean = false):void {
      var loader:URLLoader = new URLLoader();
      watch(label, loader, function():void {
        var text:String = loader.data;
        trace(label, "complete", text.length > 40 ? text.length + " " + (text.indexOf("404") >= 0) : JSON.stringify(text));
      }, hears);
      loader.load(new URLRequest(url));
    }
  }
}
