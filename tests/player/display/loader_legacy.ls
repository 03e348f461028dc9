// Loader.loadBytes of a movie of the first script generation: it loads with init before complete, its
// root stands as a VEX1Movie (its own root, described by the Loader's contentLoaderInfo), whose calls
// to the legacy side are refused (2014) and which may not leave its Loader (2180).
package {
  import lumio.display.DisplayObject;
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.display.VEX1Movie;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;

  public class loader_legacy extends MovieClip {
    private var loader:Loader = new Loader();

    public function loader_legacy() {
      var info:LoaderInfo = loader.contentLoaderInfo;
      info.addEventListener(Event.INIT, onInit);
      info.addEventListener(Event.COMPLETE, function(e:Event):void { trace("complete"); });
      info.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void { trace("ioError " + e.text); });
      addChild(loader);
      loader.loadBytes(new LegacyMovieBytes());
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        operation();
        trace(label + ": ok");
      } catch (e:Error) {
        trace(label + ": " + e);
      }
    }

    private function onInit(e:Event):void {
      var info:LoaderInfo = loader.contentLoaderInfo;
      var movie:VEX1Movie = loader.content as VEX1Movie;
      trace("init: content is a VEX1Movie " + (movie != null) + ", in the Loader " + (movie.parent == loader) +
            ", its own root " + (movie.root == movie) + ", described by contentLoaderInfo " +
            (movie.loaderInfo == info));
      trace("script version " + info.lumioScriptVersion + ", LMV version " + info.lmvVersion + ", size " + info.width +
            "x" + info.height + ", frame rate " + info.frameRate);
      attempt("call", function():void { movie.call("legacy", 1); });
      attempt("addCallback", function():void { movie.addCallback("fromLegacy", function():void {}); });
      attempt("moved out of the Loader", function():void { addChild(movie); });
      trace("still in the Loader " + (movie.parent == loader));
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class LegacyMovieBytes extends ByteArray {}
}
