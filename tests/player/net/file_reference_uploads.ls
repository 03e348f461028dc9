// FileReference.upload of the file the open dialog chose (pick.bin of upload_choice beside this test)
// to the loopback server (its port is in file_reference_uploads.port beside the movie), which parses
// the multipart form with python's email parser and answers with its parts: "Filename", a field per
// request variable (those with an empty value left out), the file's bytes under the field name
// ("Filedata" unless named), then "Upload". A GET request is posted and its method changed to POST.
// Refused before anything is sent: an empty field name (2085), another method (2004), ByteArray data
// (2127), a second upload while one runs (2174), an unencoded GET (2004). A server answering 500 gives
// httpStatus and ioError 2038, a port the URL rules refuse securityError 2049; a cancelled upload says
// nothing, and the reference uploads again afterwards. An unencoded upload sends the bytes alone.
package {
  import lumio.display.MovieClip;
  import lumio.events.DataEvent;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.net.FileReference;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLRequestHeader;
  import lumio.utils.ByteArray;

  public class file_reference_uploads extends MovieClip {
    private var reference:FileReference = new FileReference();
    private var steps:Array;
    private var held:Array = [];
    private var server:String;
    private var label:String;

    public function file_reference_uploads() {
      watch();
      // A step ends with its error, or with the server's answer that follows "complete".
      var completed:Boolean = false;
      reference.addEventListener(Event.COMPLETE, function(e:Event):void { completed = true; });
      for each (var end:String in [DataEvent.UPLOAD_COMPLETE_DATA, IOErrorEvent.IO_ERROR,
                                   SecurityErrorEvent.SECURITY_ERROR]) {
        reference.addEventListener(end, function(e:Event):void {
          if (e.type == DataEvent.UPLOAD_COMPLETE_DATA && !completed) return;
          completed = false;
          next();
        });
      }
      steps = [
        function():void {
          var request:URLRequest = new URLRequest(server + "/form/200");
          request.data = "level=3&empty=&name=pick%20one";
          send("form", request);
          trace("method now", request.method);
          attempt("second upload", function():void { reference.upload(new URLRequest(server + "/form/200")); });
        },
        function():void {
          var request:URLRequest = new URLRequest(server + "/form/500");
          for each (var refusal:Array in [["empty field name", ""], ["null field name", null]]) {
            attempt(refusal[0], function():void { reference.upload(request, refusal[1]); });
          }
          request.method = "PUT";
          attempt("put", function():void { reference.upload(request); });
          request.method = "POST";
          request.data = new ByteArray();
          attempt("byte array data", function():void { reference.upload(request); });
          attempt("unencoded get", function():void { reference.uploadUnencoded(new URLRequest(server + "/echo")); });
          request.data = null;
          send("answer 500", request, "blob");
        },
        function():void { send("refused port", new URLRequest("http://127.0.0.1:25/form/200")); },
        function():void {
          label = "cancelled";
          reference.upload(new URLRequest(server + "/form/200"));
          reference.cancel();
          send("after cancel", new URLRequest(server + "/form/200"));
        },
        function():void {
          var request:URLRequest = new URLRequest(server + "/echo");
          request.method = "POST";
          request.contentType = "text/plain";
          label = "unencoded";
          reference.uploadUnencoded(request);
        }
      ];
      reference.addEventListener(Event.SELECT, function(e:Event):void {
        trace("chosen", reference.name, reference.size);
        var portLoader:URLLoader = new URLLoader();
        held.push(portLoader);
        portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
          server = "http://127.0.0.1:" + portLoader.data;
          next();
        });
        portLoader.load(new URLRequest("file_reference_uploads.port"));
      });
      trace("browse", reference.browse());
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    private function send(name:String, request:URLRequest, field:String = null):void {
      label = name;
      request.requestHeaders = [new URLRequestHeader("X-Test", name)];
      if (field != null) reference.upload(request, field);
      else reference.upload(request);
    }

    private function attempt(name:String, action:Function):void {
      try {
        action();
        trace(name, "accepted");
      } catch (error:Error) {
        trace(name, error.errorID);
      }
    }

    // The text with each character outside line ends and printable ASCII written as \xNN.
    private static function printable(text:String):String {
      var out:String = "";
      for (var i:int = 0; i < text.length; i++) {
        var code:int = text.charCodeAt(i);
        var kept:Boolean = code == 10 || (code >= 32 && code < 127);
        out += kept ? text.charAt(i) : "\\x" + (code < 16 ? "0" : "") + code.toString(16);
      }
      return out;
    }

    private function watch():void {
      var types:Array = [Event.OPEN, ProgressEvent.PROGRESS, HTTPStatusEvent.HTTP_RESPONSE_STATUS,
                         HTTPStatusEvent.HTTP_STATUS, Event.COMPLETE, DataEvent.UPLOAD_COMPLETE_DATA,
                         IOErrorEvent.IO_ERROR, SecurityErrorEvent.SECURITY_ERROR];
      for each (var type:String in types) {
        reference.addEventListener(type, function(e:Event):void {
          var detail:String = "";
          if (e is ProgressEvent) detail = ProgressEvent(e).bytesLoaded + "/" + ProgressEvent(e).bytesTotal;
          if (e is HTTPStatusEvent) detail = String(HTTPStatusEvent(e).status);
          if (e is ErrorEvent) detail = String(ErrorEvent(e).errorID);
          if (e is DataEvent) detail = "\n" + printable(DataEvent(e).data);
          trace(label, e.type, detail);
        });
      }
    }
  }
}
