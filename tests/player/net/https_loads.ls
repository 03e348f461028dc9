// Loads over HTTPS from two loopback servers that serve this movie's folder (their ports are in
// https_ports.txt beside the movie): the first has a certificate for "localhost" from a test authority
// the player trusts, the second one from an authority it does not. A text and a file a byte longer than
// one read block arrive from the first; the first under another host name than its certificate names,
// and the second at all, are refused (httpStatus 0, then ioError 2032). A file uploads to the first as a
// multipart form (the server answers with the parts it parsed) and fails to the second with ioError 2038.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLLoaderDataFormat;
  import lumio.events.DataEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.net.URLRequest;
  import lumio.utils.ByteArray;

  public class https_loads extends MovieClip {
    private var steps:Array;
    private var held:Array = [];

    public function https_loads() {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var ports:Array = String(portLoader.data).split(" ");
        var trusted:String = "https://localhost:" + ports[0];
        steps = [
          function():void { loadWith("trusted text", trusted + "/text.txt", URLLoaderDataFormat.TEXT); },
          function():void { loadWith("trusted block and one", trusted + "/block_and_one.bin", URLLoaderDataFormat.BINARY); },
          function():void { loadWith("other host name", "https://127.0.0.1:" + ports[0] + "/text.txt", URLLoaderDataFormat.TEXT); },
          function():void { loadWith("untrusted authority", "https://localhost:" + ports[1] + "/text.txt", URLLoaderDataFormat.TEXT); },
          function():void { upload("trusted upload", trusted + "/form/200"); },
          function():void { upload("untrusted upload", "https://localhost:" + ports[1] + "/form/200"); }
        ];
        next();
      });
      portLoader.load(new URLRequest("https_ports.txt"));
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    // A file of the storage directory sent as a multipart form: the server answers with its parts.
    private function upload(label:String, url:String):void {
      var file:File = File.applicationStorageDirectory.resolvePath("upload.txt");
      var stream:FileStream = new FileStream();
      stream.open(file, FileMode.WRITE);
      stream.writeUTFBytes("sent over tls");
      stream.close();
      held.push(file);
      for each (var type:String in [Event.OPEN, HTTPStatusEvent.HTTP_RESPONSE_STATUS, Event.COMPLETE]) {
        file.addEventListener(type, function(event:Event):void { trace(label, event.type); });
      }
      file.addEventListener(DataEvent.UPLOAD_COMPLETE_DATA, function(event:DataEvent):void {
        trace(label, event.type, "\n" + event.data);
        next();
      });
      file.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
        next();
      });
      file.upload(new URLRequest(url));
    }

    private function loadWith(label:String, url:String, format:String):void {
      var loader:URLLoader = new URLLoader();
      loader.dataFormat = format;
      held.push(loader);
      loader.addEventListener(Event.OPEN, function(event:Event):void { trace(label, "open"); });
      loader.addEventListener(ProgressEvent.PROGRESS, function(event:ProgressEvent):void {
        trace(label, "progress", event.bytesLoaded, event.bytesTotal);
      });
      loader.addEventListener(HTTPStatusEvent.HTTP_STATUS, function(event:HTTPStatusEvent):void {
        trace(label, "httpStatus", event.status);
      });
      loader.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
        next();
      });
      loader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var data:* = loader.data;
        if (data is ByteArray) {
          trace(label, "complete bytes", data.length, data[0], data[data.length - 1]);
        } else {
          trace(label, "complete text", JSON.stringify(data));
        }
        next();
      });
      loader.load(new URLRequest(url));
    }
  }
}
