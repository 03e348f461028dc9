// Loaded by sandbox_matrix into each sandbox: it asks its loader for the targets (on the shared events),
// opens each with each request type (URLLoader, Loader, Sound, navigateToURL) and notes the error id each
// request threw (0 for none); an upload target's requests post a file as a multipart form. The movie,
// sound and navigation requests that go out are closed at once; the data requests run on, and what they
// end with half a second later is noted too: "complete", the id of their ioError or securityError
// event, "none" (nothing came: the request was dropped), or "-" (the load threw). Then it hands back one
// line per target. Played as the root movie, it only names its sandbox.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IEventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.events.TimerEvent;
  import lumio.media.Sound;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;
  import lumio.system.Security;
  import lumio.utils.Timer;

  public class sandbox_matrix_probe extends MovieClip {
    public function sandbox_matrix_probe() {
      if (loaderInfo.loader == null) {
        trace("probe sandbox", Security.sandboxType);
        return;
      }
      var ask:MatrixEvent = new MatrixEvent("matrixTargets");
      loaderInfo.sharedEvents.dispatchEvent(ask);
      var rows:Array = [];
      var outcomes:Array = [];
      for each (var target:Object in ask.targets) {
        var url:String = target[1];
        var upload:Boolean = target[2];
        rows.push([target[0], errorOf(function():void { watchData(outcomes, requestOf(url, upload)); }),
                   errorOf(function():void { var loader:Loader = new Loader(); quiet(loader.contentLoaderInfo); loader.load(requestOf(url, upload)); }),
                   errorOf(function():void { quiet(new Sound()).load(requestOf(url, upload)); }),
                   errorOf(function():void { navigateToURL(requestOf(url, upload)); })]);
      }
      for each (var opened:Object in held) closeQuietly(opened);
      var wait:Timer = new Timer(500, 1);
      wait.addEventListener(TimerEvent.TIMER, function(event:TimerEvent):void {
        var answer:MatrixEvent = new MatrixEvent("matrixResults");
        answer.sandbox = Security.sandboxType;
        answer.rows = rows.map(function(row:Array, i:int, all:Array):String { return row.concat(outcomes[i]).join(" "); });
        loaderInfo.sharedEvents.dispatchEvent(answer);
      });
      wait.start();
      dataLoads.push(wait);
    }

    // The movie and sound requests that went out, closed once every target was asked, and the data
    // requests (and the timer), kept while they run.
    private var held:Array = [];
    private var dataLoads:Array = [];

    // A GET of the URL, or, for an upload target, a POST of a file as a multipart form.
    private static function requestOf(url:String, upload:Boolean):URLRequest {
      var request:URLRequest = new URLRequest(url);
      if (upload) {
        request.method = "POST";
        request.contentType = "multipart/form-data; boundary=matrix";
        request.data = "--matrix\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.txt\"\r\n" +
                       "Content-Type: text/plain\r\n\r\nx\r\n--matrix--\r\n";
      }
      return request;
    }

    // A data request whose outcome is noted in outcomes (at the target's index) when it comes.
    private function watchData(outcomes:Array, request:URLRequest):void {
      const index:int = outcomes.length;
      outcomes.push("none");
      var loader:URLLoader = new URLLoader();
      dataLoads.push(loader);
      loader.addEventListener(Event.COMPLETE, function(event:Event):void { outcomes[index] = "complete"; });
      loader.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void { outcomes[index] = String(event.errorID); });
      loader.addEventListener(SecurityErrorEvent.SECURITY_ERROR, function(event:SecurityErrorEvent):void {
        outcomes[index] = String(event.errorID);
      });
      // A refusal may come as an event before load returns.
      try {
        loader.load(request);
      } catch (error:Error) {
        outcomes[index] = "-";
        throw error;
      }
    }

    private function quiet(target:IEventDispatcher):* {
      var ignore:Function = function(event:Event):void {};
      target.addEventListener(IOErrorEvent.IO_ERROR, ignore);
      target.addEventListener(SecurityErrorEvent.SECURITY_ERROR, ignore);
      held.push(target);
      return target;
    }

    private static function closeQuietly(opened:Object):void {
      try {
        if (opened is Sound) opened.close();
        else opened.loader.close();
      } catch (error:Error) {
      }
    }

    private static function errorOf(body:Function):int {
      try {
        body();
      } catch (error:Error) {
        return error.errorID;
      }
      return 0;
    }
  }

  // The question and the answer on the shared events: the loader fills in the targets (an array of
  // the loader's own toplevel, so untyped here), the probe its sandbox and rows.
  class MatrixEvent extends Event {
    public var targets:*;
    public var sandbox:String;
    public var rows:Array;

    public function MatrixEvent(type:String) {
      super(type);
    }
  }
}
