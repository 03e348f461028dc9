// Loader.loadBytes of a movie of the first script generation: it loads with init before complete, its
// root stands as a VEX1Movie (its own root, described by the Loader's contentLoaderInfo), whose calls
// to the legacy side are refused (2014) and which may not leave its Loader (2180); shape hits find its
// timeline shape, its Loader flat or in 3D.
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
      // The root's timeline shape has no script object; a shape hit finds it flat and in 3D.
      trace("shape hit on the root " + movie.hitTestPoint(5, 5, true) + ", off it " + movie.hitTestPoint(15, 5, true));
      loader.z = 0;
      trace("with the Loader in 3D " + movie.hitTestPoint(5, 5, true) + ", off it " + movie.hitTestPoint(15, 5, true));
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class LegacyMovieBytes extends ByteArray {}
}
