// useRedirectedURL sends a request where another request's answer came from: a load of /elsewhere/...
// is answered from the host "localhost", and requests made for 127.0.0.1 then go there, by origin (their
// own path kept), by the answer's folder with their file name, and through a pattern replaced. A request
// whose source had no answer yet is Error 2037; a null source sends a request to its own url again.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLStream;

  public class redirected_url extends MovieClip {
    private var held:Array = [];
    private var server:String;
    private var port:String;

    public function redirected_url() {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        port = portLoader.data;
        server = "http://127.0.0.1:" + port;
        start();
      });
      portLoader.load(new URLRequest("redirected_url.port"));
    }

    private function masked(text:String):String { return text == null ? null : text.split(port).join("PORT"); }

    private function start():void {
      var source:URLRequest = new URLRequest(server + "/elsewhere/text.txt");
      try {
        new URLRequest(server + "/echo").useRedirectedURL(source);
      } catch (error:Error) {
        trace("before an answer", Object(error).constructor, error.errorID);
      }
      load("source", source, function():void {
        var byOrigin:URLRequest = new URLRequest(server + "/echo?q=1");
        byOrigin.useRedirectedURL(source);
        var byFolder:URLRequest = new URLRequest(server + "/nowhere/echo?q=2");
        byFolder.useRedirectedURL(source, true);
        var replaced:URLRequest = new URLRequest(server + "/missing.txt");
        replaced.useRedirectedURL(source, false, /missing/, "text");
        var restored:URLRequest = new URLRequest(server + "/text.txt");
        restored.useRedirectedURL(source);
        restored.useRedirectedURL(null);
        load("by origin", byOrigin, function():void {
          load("by folder", byFolder, function():void {
            load("replaced", replaced, function():void {
              load("restored", restored, function():void {});
            });
          });
        });
      });
    }

    // Loads the request and traces where its answer came from and what it said, then goes on.
    private function load(label:String, request:URLRequest, then:Function):void {
      var loader:URLStream = new URLStream();
      held.push(loader);
      loader.addEventListener(HTTPStatusEvent.HTTP_RESPONSE_STATUS, function(event:HTTPStatusEvent):void {
        trace(label, event.status, masked(event.responseURL));
      });
      loader.addEventListener(Event.COMPLETE, function(event:Event):void {
        trace(label, "read", JSON.stringify(masked(loader.readUTFBytes(loader.bytesAvailable)).split("\n")[0]));
        then();
      });
      loader.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
        then();
      });
      loader.load(request);
    }
  }
}
