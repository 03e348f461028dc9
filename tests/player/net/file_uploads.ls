// File.upload to a loopback server (its port is in file_uploads.port beside the movie) that parses the
// multipart form with python's email parser and answers with its parts. The parts of a successful
// upload are those curl -F sends for the fields Filename, Filedata (typed application/octet-stream)
// and Upload; the request's header fields go with it. Also: another field name and request variables
// (a field each, in their order, decoded, those with an empty name or value left out) to a server
// answering 500 (httpStatus, its body, ioError 2038), a missing file and a file: URL (ioError 2038,
// nothing sent), a port the URL rules refuse (securityError 2049), a cancelled upload (no events) and
// a FileReference without a file (2037). An unencoded upload sends the file alone as the body, typed
// with the request's content type (the server echoes it), and with the agent of the request (none when
// empty). A file of 300 KiB reports progress while it goes out: rising
// counts of its own bytes, the last its size, all before "complete".
package {
  import lumio.display.MovieClip;
  import lumio.events.DataEvent;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.net.FileReference;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLRequestHeader;

  public class file_uploads extends MovieClip {
    private var steps:Array;
    private var held:Array = [];
    private var server:String;

    public function file_uploads() {
      var slot:File = File.applicationStorageDirectory.resolvePath("slot.bin");
      var stream:FileStream = new FileStream();
      stream.open(slot, FileMode.WRITE);
      stream.writeUTFBytes("pack");
      stream.writeByte(0);
      stream.writeByte(1);
      stream.writeUTFBytes("bytes");
      stream.close();
      var large:File = File.applicationStorageDirectory.resolvePath("large.bin");
      var line:String = "";
      while (line.length < 1024) line += "0123456789abcdef";
      stream.open(large, FileMode.WRITE);
      for (var k:int = 0; k < 300; k++) stream.writeUTFBytes(line);
      stream.close();
      var missing:File = File.applicationStorageDirectory.resolvePath("missing.bin");
      var notes:File = File.applicationStorageDirectory.resolvePath("notes.txt");
      stream.open(notes, FileMode.WRITE);
      stream.writeUTFBytes("level 3, two keys");
      stream.close();
      steps = [
        function():void { upload("form", slot, "/form/200", "Filedata"); },
        function():void { uploadLarge(large); },
        function():void { upload("answer 500", slot, "/form/500", "save", "level=3&empty=&=x&name=sl%C3%B6t+1"); },
        function():void { upload("missing file", missing, "/form/200", "Filedata"); },
        function():void { upload("refused port", slot, "http://127.0.0.1:25/form/200", "Filedata"); },
        function():void { upload("file url", slot, "file:///tmp/x", "Filedata"); },
        function():void {
          var cancelled:File = watch("cancelled", slot.clone());
          cancelled.upload(new URLRequest(server + "/form/200"));
          try {
            cancelled.upload(new URLRequest(server + "/form/200"));
          } catch (error:Error) {
            trace("second upload", error.errorID);
          }
          cancelled.cancel();
          try {
            new FileReference().upload(new URLRequest(server + "/form/200"));
          } catch (error:Error) {
            trace("upload without file", error.errorID);
          }
          try {
            var posted:URLRequest = new URLRequest(server + "/echo");
            posted.method = "POST";
            new FileReference().uploadUnencoded(posted);
          } catch (error:Error) {
            trace("unencoded without file", error.errorID);
          }
          // The cancelled upload says nothing before the next step.
          upload("after cancel", slot, "/form/200", "Filedata");
        },
        function():void { upload("unencoded", notes, "/echo", null); },
        // The agent a User-Agent header names goes out with the upload (the server answers the
        // request's agents); an empty one sends none.
        function():void { upload("named agent", notes, "/agent", null, null, "Uploader/1"); },
        function():void { upload("empty agent", notes, "/agent", null, null, ""); }
      ];
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        server = "http://127.0.0.1:" + portLoader.data;
        next();
      });
      portLoader.load(new URLRequest("file_uploads.port"));
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    private function upload(label:String, file:File, url:String, field:String, variables:String = null,
                            agent:String = null):void {
      var target:File = watch(label, file.clone());
      for each (var end:String in [Event.COMPLETE, IOErrorEvent.IO_ERROR, SecurityErrorEvent.SECURITY_ERROR]) {
        target.addEventListener(end, function(e:Event):void { next(); });
      }
      var request:URLRequest = new URLRequest(url.charAt(0) == "/" ? server + url : url);
      if (variables != null) request.data = variables;
      request.requestHeaders = [new URLRequestHeader("X-Test", label)];
      if (agent != null) request.requestHeaders = [new URLRequestHeader("X-Test", label), new URLRequestHeader("User-Agent", agent)];
      if (field != null) {
        target.upload(request, field);
        return;
      }
      request.contentType = "text/plain";
      target.uploadUnencoded(request);
    }

    private function uploadLarge(file:File):void {
      var target:File = file.clone();
      held.push(target);
      var counts:Array = [];
      var rising:Boolean = true;
      target.addEventListener(ProgressEvent.PROGRESS, function(e:ProgressEvent):void {
        if (e.bytesTotal != 307200 || (counts.length > 0 && e.bytesLoaded <= counts[counts.length - 1])) {
          rising = false;
        }
        counts.push(e.bytesLoaded);
      });
      target.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("large progress before complete", counts.length > 0, "rising", rising, "last", counts.pop());
        next();
      });
      target.addEventListener(IOErrorEvent.IO_ERROR, function(e:Event):void {
        trace("large ioError");
        next();
      });
      target.upload(new URLRequest(server + "/large"));
    }

    private function watch(label:String, file:File):File {
      held.push(file);
      var types:Array = [Event.OPEN, ProgressEvent.PROGRESS, HTTPStatusEvent.HTTP_RESPONSE_STATUS,
                         HTTPStatusEvent.HTTP_STATUS, Event.COMPLETE, DataEvent.UPLOAD_COMPLETE_DATA,
                         IOErrorEvent.IO_ERROR, SecurityErrorEvent.SECURITY_ERROR];
      for each (var type:String in types) {
        file.addEventListener(type, function(e:Event):void {
          var detail:String = "";
          if (e is ProgressEvent) detail = ProgressEvent(e).bytesLoaded + "/" + ProgressEvent(e).bytesTotal;
          if (e is HTTPStatusEvent) detail = String(HTTPStatusEvent(e).status);
          if (e is ErrorEvent) detail = String(ErrorEvent(e).errorID);
          if (e is DataEvent) detail = "\n" + DataEvent(e).data;
          trace(label, e.type, detail);
        });
      }
      return file;
    }
  }
}
