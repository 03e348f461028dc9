// Loads over HTTP from a loopback server that serves this movie's folder (its port is in
// http_loads.port beside the movie): a text, a file a byte longer than one read block, a missing file
// (httpStatus 404, then ioError 2032), a redirect followed, a redirect loop and a redirect into a
// file: URL refused (the redirect's status, then ioError 2032), a PNG through a Loader, and a port
// nobody listens on; a POST sent with sendToURL, its body, type, header and agent as the server
// received them; a Loader's POST with its body, type and header field; and a URL on the mail port,
// refused at once. Paced bodies (sized, chunked, unsized, cut
// short) show progress as each piece arrives; a cut body's pieces stay delivered before its ioError.
// Requests with methods, data, content types and header fields reach an echoing handler: a POST goes
// on as a GET after a 302, a 307 is not followed for a POST, nor a 302 for a PUT. Range and
// conditional fields reach the server as given (nothing is cached): a part (206), a not-modified
// answer without a body (304); a header field with an empty value is sent with two double quotes,
// and a Content-Type field gives a request without a body its content type.
// Every request names the player in its User-Agent field, unless the request or the defaults it
// copied name another agent or none. A Loader's request keeps its load options.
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
  import lumio.net.URLRequestDefaults;
  import lumio.net.URLRequestHeader;
  import lumio.net.sendToURL;
  import lumio.utils.ByteArray;

  public class http_loads extends MovieClip {
    private var steps:Array;
    private var held:Array = [];
    private var server:String;
    private var madeBefore:URLRequest;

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
        function():void { loadWith("paced sized", server + "/paced/sized", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("paced chunked", server + "/paced/chunked", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("paced unsized", server + "/paced/unsized", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("paced cut", server + "/paced/cut", URLLoaderDataFormat.TEXT); },
        function():void { send("post text", "POST", "/echo", "a=1&b=2", null, null); },
        function():void { send("post bytes", "POST", "/echo", bytesOf("\u0001raw"), "application/octet-stream", "yes"); },
        function():void { send("get with data", "GET", "/echo", "q=1", null, "get"); },
        function():void { send("put", "PUT", "/echo", "put body", "text/plain", null); },
        function():void { send("delete", "DELETE", "/echo", null, null, null); },
        function():void { send("post after 302", "POST", "/status/302/echo", "dropped", null, null); },
        function():void { send("post after 307", "POST", "/status/307/echo", "kept", null, null); },
        function():void { send("put after 302", "PUT", "/status/302/echo", "kept", null, null); },
        function():void { sendWith("range", "/ranged", [new URLRequestHeader("Range", "bytes=2-4")]); },
        function():void { sendWith("not modified", "/ranged", [new URLRequestHeader("If-None-Match", "\"v1\"")]); },
        function():void { sendWith("modified", "/ranged", [new URLRequestHeader("If-None-Match", "\"v0\"")]); },
        // A named header with an empty value goes out as two double quotes, a null one as "null".
        function():void { sendWith("empty header value", "/echo", [new URLRequestHeader("X-Test", "")]); },
        function():void { sendWith("null header value", "/echo", [new URLRequestHeader("X-Test", null)]); },
        function():void {
          sendWith("content type header without a body", "/echo", [new URLRequestHeader("Content-Type", "text/xml")]);
        },
        function():void { loadWith("refused", "http://127.0.0.1:0/text.txt", URLLoaderDataFormat.TEXT); },
        function():void {
          var post:URLRequest = new URLRequest(server + "/record?step=1");
          post.method = "POST";
          post.data = "name=value&n=1";
          post.requestHeaders = [new URLRequestHeader("Accept", "text/plain")];
          post.userAgent = "Sent/4";
          sendToURL(post);
          loadWith("sent post", server + "/last-post", URLLoaderDataFormat.TEXT);
        },
        function():void { loadWith("sent post agent", server + "/last-post-agent", URLLoaderDataFormat.TEXT); },
        // A Loader's request goes out with its method, body, type and header field (the server serves
        // the image only with the field).
        function():void { loadGatedImage("gated image"); },
        function():void { loadWith("gated image request", server + "/last-gated", URLLoaderDataFormat.TEXT); },
        function():void { loadWith("user agent", server + "/agent", URLLoaderDataFormat.TEXT); },
        // A request that names its agent sends that one alone.
        function():void { sendWith("script agent", "/agent", [new URLRequestHeader("user-agent", "Script/1")]); },
        // A request's own agent; null, which stands for the player's; one copied from the defaults; an
        // empty default, which reads as the player's but names no agent; a request made before the
        // defaults changed keeps the agent it copied.
        function():void { start("own agent", agentRequest("Own/2")); },
        function():void { start("null agent", agentRequest(null)); },
        function():void {
          madeBefore = agentRequest(undefined);
          URLRequestDefaults.userAgent = "Defaults/3";
          start("default agent", agentRequest(undefined));
        },
        function():void {
          URLRequestDefaults.userAgent = "";
          trace("empty default reads", URLRequestDefaults.userAgent);
          var empty:URLRequest = agentRequest(undefined);
          URLRequestDefaults.userAgent = null;
          start("empty agent", empty);
        },
        function():void { start("agent made before", madeBefore); },
        // An agent that is no header value is refused when the load starts; a negative idle time when
        // it is set. A request that does not follow redirects has the redirect as its answer.
        function():void {
          try {
            new URLLoader().load(agentRequest("Two\nLines"));
          } catch (error:Error) {
            trace("agent with a line break", error);
          }
          try {
            new URLRequest().idleTimeout = -1;
          } catch (error:Error) {
            trace("negative idle time", error);
          }
          var unfollowed:URLRequest = new URLRequest(server + "/redirect/text.txt");
          unfollowed.followRedirects = false;
          start("redirect not followed", unfollowed);
        },
        // A login kept under the bare host serves ports 80 and 443 alone; under the host and this port
        // it answers the server's challenge.
        function():void {
          URLRequestDefaults.setLoginCredentialsForHost("127.0.0.1", "user", "right");
          start("login for the bare host", new URLRequest(server + "/basic/text.txt"));
        },
        function():void {
          URLRequestDefaults.setLoginCredentialsForHost(server.substring("http://".length), "user", "right");
          start("login for the host and port", new URLRequest(server + "/basic/text.txt"));
        },
        // A Loader's request carries its load options: one that does not follow redirects gets the
        // redirect, not the image.
        function():void {
          var unfollowed:URLRequest = new URLRequest(server + "/redirect/image.png");
          unfollowed.followRedirects = false;
          var loader:Loader = new Loader();
          watch("loader redirect not followed", loader.contentLoaderInfo, function():void {
            trace("loader redirect not followed complete", loader.content);
          });
          loader.load(unfollowed);
        }
      ];
      portLoader.load(new URLRequest("http_loads.port"));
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

    private function bytesOf(text:String):ByteArray {
      var bytes:ByteArray = new ByteArray();
      bytes.writeUTFBytes(text);
      return bytes;
    }

    private function send(label:String, method:String, path:String, data:Object, type:String, test:String):void {
      var request:URLRequest = new URLRequest(server + path);
      if (method != null) request.method = method;
      request.data = data;
      if (type != null) request.contentType = type;
      if (test != null) request.requestHeaders = [new URLRequestHeader("X-Test", test)];
      start(label, request);
    }

    private function sendWith(label:String, path:String, headers:Array):void {
      var request:URLRequest = new URLRequest(server + path);
      request.requestHeaders = headers;
      start(label, request);
    }

    // A request to the server's agent echo; undefined leaves its agent as the defaults gave it.
    private function agentRequest(agent:*):URLRequest {
      var request:URLRequest = new URLRequest(server + "/agent");
      if (agent !== undefined) request.userAgent = agent;
      return request;
    }

    private function start(label:String, request:URLRequest):void {
      var loader:URLLoader = new URLLoader();
      watch(label, loader, function():void { trace(label, "complete text", JSON.stringify(loader.data)); });
      loader.load(request);
    }

    private function loadGatedImage(label:String):void {
      var request:URLRequest = new URLRequest(server + "/gated/image.png");
      request.method = "POST";
      request.data = "w=20";
      request.contentType = "text/plain";
      request.requestHeaders = [new URLRequestHeader("X-Test", "yes")];
      var loader:Loader = new Loader();
      watch(label, loader.contentLoaderInfo, function():void {
        trace(label, "complete", (loader.content as Bitmap).width);
      });
      loader.load(request);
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
