// Loads over HTTP from a loopback server that serves this movie's folder (its port is in
// http_port.txt beside the movie): a text, a file a byte longer than one read block, a missing file
// (httpStatus 404, then ioError 2032), a redirect followed, a redirect loop and a redirect into a
// file: URL refused (the redirect's status, then ioError 2032), a PNG through a Loader, and a port
// nobody listens on; a POST sent with sendToURL, its body, type and header as the server received
// them; and a URL on the mail port, refused at once.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IEventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLLoaderDataFormat;
  import lumio.net.URLRequest;
  import lumio.net.URLRequestHeader;
  import lumio.net.sendToURL;
  import lumio.utils.ByteArray;

  public class http_loads extends MovieClip {
    private var steps:Array;
    private var held:Array = [];
    private var server:String;

    public function http_loads() {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        server = "http://127.0.0.1:" + portLoader.data;
        next();
      });
      steps = [
        function():void { loadWith("text", server + "/text.txt", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("block and one", server + "/block_and_one.bin", URLLoaderDataFormat.BINARY); },
        function():void { loadWith("missing", server + "/missing.txt", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("redirected", server + "/redirect/text.txt", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("redirect loop", server + "/loop", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("redirect to file", server + "/to-file", URLLoaderDataFormat.TEXT); },
        loadImage,
        function():void { loadWith("refused", "http://127.0.0.1:0/text.txt", URLLoaderDataFormat.TEXT); },
        function():void {
          var post:URLRequest = new URLRequest(server + "/record?step=1");
          post.method = "POST";
          post.data = "name=value&n=1";
          post.requestHeaders = [new URLRequestHeader("Accept", "text/plain")];
          sendToURL(post);
          loadWith("sent post", server + "/last-post", URLLoaderDataFormat.TEXT);
        }
      ];
      portLoader.load(new URLRequest("http_port.txt"));
      // The well-known ports of other services are refused before anything opens.
      try {
        new URLLoader().load(new URLRequest("http://127.0.0.1:25/mail"));
      } catch (error:Error) {
        trace("port", error);
      }
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    // The URL in texts stands as <server>: the port changes from run to run.
    private function masked(text:String):String {
      return text.split(server).join("<server>");
    }

    private function watch(label:String, target:IEventDispatcher, done:Function):void {
      held.push(target);
      target.addEventListener(Event.OPEN, function(event:Event):void { trace(label, "open"); });
      target.addEventListener(ProgressEvent.PROGRESS, function(event:ProgressEvent):void {
        trace(label, "progress", event.bytesLoaded, event.bytesTotal);
      });
      target.addEventListener(HTTPStatusEvent.HTTP_STATUS, function(event:HTTPStatusEvent):void {
        trace(label, "httpStatus", event.status);
      });
      target.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID, masked(event.text));
        next();
      });
      target.addEventListener(Event.COMPLETE, function(event:Event):void {
        done();
        next();
      });
    }

    private function loadWith(label:String, url:String, format:String):void {
      var loader:URLLoader = new URLLoader();
      loader.dataFormat = format;
      watch(label, loader, function():void {
        var data:* = loader.data;
        if (data is ByteArray) {
          trace(label, "complete bytes", data.length, data[0], data[data.length - 1]);
        } else {
          trace(label, "complete text", JSON.stringify(data));
        }
      });
      loader.load(new URLRequest(url));
    }

    private function loadImage():void {
      var loader:Loader = new Loader();
      watch("image", loader.contentLoaderInfo, function():void {
        var image:Bitmap = loader.content as Bitmap;
        trace("image complete", masked(loader.contentLoaderInfo.url), image.width, image.height);
      });
      loader.load(new URLRequest(server + "/image.png"));
    }
  }
}
