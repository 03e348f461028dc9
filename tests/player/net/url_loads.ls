// Loads of files beside the movie, one after another: URLLoader in its three formats over relative and
// "app:/" URLs (a file of one read block and one of a byte more, read on the reader thread), an empty
// file, a missing file and an "app:" path that climbs out of the application directory (ioError 2032),
// a URLStream read as its blocks arrive, Loader loads of a PNG and of this movie by URL, and the
// scripting URLs that both refuse. A NetMonitor listening all along hears of no net stream (URL loads
// make none) and lists none, as an empty vector.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IEventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.NetMonitorEvent;
  import lumio.events.ProgressEvent;
  import lumio.net.NetMonitor;
  import lumio.net.URLLoader;
  import lumio.net.URLLoaderDataFormat;
  import lumio.net.URLRequest;
  import lumio.net.URLStream;
  import lumio.net.URLVariables;
  import lumio.utils.ByteArray;

  public class url_loads extends MovieClip {
    private var steps:Array;
    private var held:Array = [];
    private var monitor:NetMonitor = new NetMonitor();

    public function url_loads() {
      // This movie loaded by its own test: it only says that it runs.
      if (loaderInfo.loader != null) {
        trace("child movie runs");
        return;
      }
      monitor.addEventListener(NetMonitorEvent.NET_STREAM_CREATE, function(e:NetMonitorEvent):void {
        trace("net stream made", e.netStream);
      });
      checkVariables();
      checkRefusals();
      steps = [
        function():void { loadWith("text", "text.txt", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("block", "app:/block.bin", URLLoaderDataFormat.BINARY); },
        function():void { loadWith("block and one", "block_and_one.bin", URLLoaderDataFormat.BINARY); },
        function():void { loadWith("variables", "vars.txt", URLLoaderDataFormat.VARIABLES); },
        function():void { loadWith("empty", "empty.txt", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("missing", "missing.txt", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("climbing", "app:/../text.txt", URLLoaderDataFormat.TEXT); },
        streamText,
        closeEarly,
        loadImage,
        loadMovie
      ];
      next();
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    private static function checkVariables():void {
      var variables:URLVariables = new URLVariables("a=1&b=x%20y");
      trace("variables", variables.a, variables.b);
      try {
        new URLVariables("a=1&b");
        trace("variables no error");
      } catch (error:Error) {
        trace("variables", error);
      }
    }

    // Scripting URLs are refused before anything opens.
    private static function checkRefusals():void {
      try {
        new URLLoader().load(new URLRequest("javascript:void(0)"));
        trace("scripting URL no error");
      } catch (error:Error) {
        trace("scripting URL", error);
      }
      try {
        new Loader().load(new URLRequest("javascript:void(0)"));
        trace("scripting URL no error");
      } catch (error:Error) {
        trace("scripting URL", error);
      }
    }

    // Traces every event of a load (the sizes of this movie's two builds differ: without exactBytes,
    // progress tells only whether everything arrived); the next step follows the load's end.
    private function watch(label:String, target:IEventDispatcher, done:Function, exactBytes:Boolean = true):void {
      held.push(target);
      target.addEventListener(Event.OPEN, function(event:Event):void { trace(label, "open"); });
      target.addEventListener(ProgressEvent.PROGRESS, function(event:ProgressEvent):void {
        if (exactBytes) {
          trace(label, "progress", event.bytesLoaded, event.bytesTotal);
        } else {
          trace(label, "progress", event.bytesTotal > 0 && event.bytesLoaded == event.bytesTotal);
        }
      });
      target.addEventListener(HTTPStatusEvent.HTTP_STATUS, function(event:HTTPStatusEvent):void {
        trace(label, "httpStatus", event.status);
      });
      target.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID, event.text);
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
        } else if (data is URLVariables) {
          trace(label, "complete variables", data.name, data.count, data.list, data.phrase);
        } else {
          trace(label, "complete text", JSON.stringify(data), loader.bytesLoaded, loader.bytesTotal);
        }
      });
      loader.load(new URLRequest(url));
      trace(label, "load returned");
    }

    private function streamText():void {
      var stream:URLStream = new URLStream();
      stream.addEventListener(ProgressEvent.PROGRESS, function(event:ProgressEvent):void {
        trace("stream read", JSON.stringify(stream.readUTFBytes(stream.bytesAvailable)));
      });
      watch("stream", stream, function():void {
        trace("stream complete", stream.connected, stream.bytesAvailable);
        stream.close();
        try {
          stream.close();
        } catch (error:Error) {
          trace("stream", error);
        }
      });
      stream.load(new URLRequest("app:/text.txt"));
    }

    // Loads closed under way hear nothing more: a URLLoader whose reader thread is still reading when it
    // closes in its open listener, and a Loader closed right after load.
    private function closeEarly():void {
      var loader:URLLoader = new URLLoader();
      watch("closed", loader, function():void { trace("closed complete"); });
      loader.addEventListener(Event.OPEN, function(event:Event):void {
        loader.close();
        var movieLoader:Loader = new Loader();
        watch("closed loader", movieLoader.contentLoaderInfo, function():void { trace("closed loader complete"); });
        movieLoader.load(new URLRequest("image.png"));
        movieLoader.close();
        trace("closed both");
        next();
      });
      loader.load(new URLRequest("block_and_one.bin"));
    }

    private function loadImage():void {
      var loader:Loader = new Loader();
      watch("image", loader.contentLoaderInfo, function():void {
        var image:Bitmap = loader.content as Bitmap;
        trace("image complete", loader.contentLoaderInfo.url, image.width, image.height,
              image.bitmapData.getPixel(0, 0).toString(16));
      });
      loader.load(new URLRequest("image.png"));
    }

    private function loadMovie():void {
      var loader:Loader = new Loader();
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        trace("movie init", loader.content is url_loads);
      });
      watch("movie", loader.contentLoaderInfo, function():void {
        trace("movie complete", loader.contentLoaderInfo.url, loader.contentLoaderInfo.bytesTotal > 0);
        var streams:Vector.<Object> = monitor.listStreams();
        trace("net monitor lists", streams.length, streams is Vector.<Object>, streams != monitor.listStreams());
      }, false);
      loader.load(new URLRequest("app:/url_loads.lmv"));
    }
  }
}
