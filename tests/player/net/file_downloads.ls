// FileReference.download from a loopback server that serves this movie's folder (its port is in
// file_downloads.port beside the movie), the headless host's save dialog choosing a folder of the
// test's (its files are listed after the run): a download reports "open", "progress" once 12 bytes
// are written, then "complete"; a shorter one no progress; an answer of no bytes, a missing file and a
// login the server refuses end in ioError 2038 and save nothing; a name the dialog's folder cannot
// take is a "cancel"; a download cancelled by its progress listener says no more and saves nothing,
// and the same reference downloads again at once. Without a default name the dialog offers the URL's
// last segment percent-decoded (characters a given name may not hold are no refusal there; a "/" the
// dialog's folder cannot take is a "cancel"). Refused at once: no request (2007), ByteArray data
// (2127), a given name with a prohibited character (2087), a local file's URL (2148, the sandbox's),
// another URL that is not http or https (2039), a refused port (2156), a second download while one
// runs (2174), one while a browse dialog is open (2041). Logins: the host's logins file answers the server's Basic challenge for its address
// (a loader and a download through it), and has none for another name of the same server (401).
package {
  import lumio.display.MovieClip;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.net.FileReference;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.utils.ByteArray;

  public class file_downloads extends MovieClip {
    private var steps:Array;
    private var held:Array = [];
    private var server:String;
    private var port:String;

    public function file_downloads() {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        port = portLoader.data;
        server = "http://127.0.0.1:" + port;
        next();
      });
      steps = [
        function():void { download("echo", "/echo", "echo.txt"); },
        function():void { download("ten bytes", "/ranged", "ten.txt"); },
        function():void { download("name from the URL", "/redirect/ranged", null); },
        function():void { download("decoded name from the URL", "/named/report%202024%25.txt?x=%2F", null); },
        function():void { download("decoded name with a slash", "/named/a%2Fb.txt", null); },
        function():void { download("no bytes", "/status/200/none", "none.txt"); },
        function():void { download("missing", "/missing.txt", "missing.txt"); },
        function():void { download("a name the folder cannot take", "/ranged", ".."); },
        cancelledAtItsProgress,
        function():void { download("with a login", "/basic/redirect/ranged", "login.txt"); },
        function():void { load("loader with a login", server + "/basic/redirect/ranged"); },
        function():void { load("loader without a login", "http://localhost:" + port + "/basic/redirect/ranged"); },
        function():void { download("login refused", "/basic/redirect/ranged", "refused.txt", "http://localhost:" + port); },
        refusals,
        function():void { trace("done"); }
      ];
      portLoader.load(new URLRequest("file_downloads.port"));
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    private function masked(text:String):String {
      return text.split(server).join("<server>").split("http://localhost:" + port).join("<other>");
    }

    private function download(label:String, path:String, name:String, origin:String = null):void {
      var file:FileReference = new FileReference();
      held.push(file);
      var end:Function = function(event:Event):void {
        trace(label, event.type, event is ErrorEvent ? masked(ErrorEvent(event).text) + " " + ErrorEvent(event).errorID : "");
        next();
      };
      file.addEventListener(Event.OPEN, function(event:Event):void { trace(label, "open"); });
      file.addEventListener(ProgressEvent.PROGRESS, function(event:ProgressEvent):void {
        trace(label, "progress", event.bytesLoaded, event.bytesTotal);
      });
      file.addEventListener(Event.COMPLETE, end);
      file.addEventListener(Event.CANCEL, end);
      file.addEventListener(IOErrorEvent.IO_ERROR, end);
      file.addEventListener(SecurityErrorEvent.SECURITY_ERROR, end);
      file.download(new URLRequest((origin != null ? origin : server) + path), name);
    }

    // A cancel from a listener ends the download there: no more events, nothing saved.
    private function cancelledAtItsProgress():void {
      var file:FileReference = new FileReference();
      held.push(file);
      var report:Function = function(event:Event):void { trace("cancelled", event.type); };
      file.addEventListener(Event.OPEN, report);
      file.addEventListener(Event.COMPLETE, report);
      file.addEventListener(IOErrorEvent.IO_ERROR, report);
      file.addEventListener(ProgressEvent.PROGRESS, function(event:ProgressEvent):void {
        trace("cancelled", event.type, event.bytesLoaded);
        file.cancel();
        file.download(new URLRequest(server + "/ranged"), "after.txt");
      });
      file.download(new URLRequest(server + "/block_and_one.bin"), "cancelled.txt");
      // The second download ends with the first's listeners.
      file.addEventListener(Event.COMPLETE, function(event:Event):void { next(); });
    }

    private function load(label:String, url:String):void {
      var loader:URLLoader = new URLLoader();
      held.push(loader);
      loader.addEventListener(HTTPStatusEvent.HTTP_STATUS, function(event:HTTPStatusEvent):void {
        trace(label, "status", event.status);
      });
      loader.addEventListener(Event.COMPLETE, function(event:Event):void {
        trace(label, "complete", loader.data);
        next();
      });
      loader.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
        next();
      });
      loader.load(new URLRequest(url));
    }

    private function refusals():void {
      var attempts:Array = [
        ["no request", null, null],
        ["byte array data", "/ranged", null, new ByteArray()],
        ["prohibited name", "/ranged", "50%.txt"],
        ["not http", "file:///etc/hostname", "x.txt"],
        ["app URL", "app:/file_downloads.ls", "x.txt"],
        ["refused port", "http://127.0.0.1:25/ranged", "x.txt"],
      ];
      for each (var attempt:Array in attempts) {
        try {
          var request:URLRequest = null;
          if (attempt[1] != null) {
            request = new URLRequest(String(attempt[1]).charAt(0) == "/" ? server + attempt[1] : attempt[1]);
            if (attempt.length > 3) request.data = attempt[3];
          }
          new FileReference().download(request, attempt[2]);
          trace(attempt[0], "started");
        } catch (error:Error) {
          trace(attempt[0], error.errorID, error);
        }
      }
      var busy:FileReference = new FileReference();
      held.push(busy);
      busy.download(new URLRequest(server + "/ranged"), "busy.txt");
      try {
        busy.download(new URLRequest(server + "/ranged"), "busy2.txt");
      } catch (error:Error) {
        trace("second download", error.errorID, error);
      }
      busy.cancel();
      var browsing:FileReference = new FileReference();
      browsing.browse();
      try {
        browsing.download(new URLRequest(server + "/ranged"), "browsing.txt");
      } catch (error:Error) {
        trace("download while browsing", error.errorID, error);
      }
      browsing.cancel();
      next();
    }
  }
}
