// Loaded by sandbox_matrix into each sandbox: it asks its loader for the targets (on the shared events),
// opens each with each request type (URLLoader, Loader, Sound, navigateToURL), closing at once every
// request that goes out, and hands back the error id each request threw (0 for none), one line of four
// ids per target. Played as the root movie, it only names its sandbox.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IEventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.media.Sound;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;
  import lumio.system.Security;

  public class sandbox_matrix_probe extends MovieClip {
    public function sandbox_matrix_probe() {
      if (loaderInfo.loader == null) {
        trace("probe sandbox", Security.sandboxType);
        return;
      }
      var ask:MatrixEvent = new MatrixEvent("matrixTargets");
      loaderInfo.sharedEvents.dispatchEvent(ask);
      var rows:Array = [];
      for each (var target:Object in ask.targets) {
        var url:String = target[1];
        rows.push([target[0], errorOf(function():void { quiet(new URLLoader()).load(new URLRequest(url)); }),
                   errorOf(function():void { var loader:Loader = new Loader(); quiet(loader.contentLoaderInfo); loader.load(new URLRequest(url)); }),
                   errorOf(function():void { quiet(new Sound()).load(new URLRequest(url)); }),
                   errorOf(function():void { navigateToURL(new URLRequest(url)); })].join(" "));
      }
      var answer:MatrixEvent = new MatrixEvent("matrixResults");
      answer.sandbox = Security.sandboxType;
      answer.rows = rows;
      loaderInfo.sharedEvents.dispatchEvent(answer);
      for each (var opened:Object in held) closeQuietly(opened);
    }

    // The requests that went out, closed once every target was asked.
    private var held:Array = [];

    private function quiet(target:IEventDispatcher):* {
      var ignore:Function = function(event:Event):void {};
      target.addEventListener(IOErrorEvent.IO_ERROR, ignore);
      target.addEventListener(SecurityErrorEvent.SECURITY_ERROR, ignore);
      held.push(target);
      return target;
    }

    private static function closeQuietly(opened:Object):void {
      try {
        if (opened is URLLoader || opened is Sound) opened.close();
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
