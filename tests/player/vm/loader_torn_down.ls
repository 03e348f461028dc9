// A Loader whose loaded root clip is torn down with the clip that holds the Loader, after the root was
// placed and before its init: the Loader hears nothing more, and neither it nor the loaded movie is
// kept alive by the load once script lets go of them.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.System;
  import lumio.utils.Dictionary;

  public class loader_torn_down extends MovieClip {
    public var holder:MovieClip;
    private var watched:Dictionary = new Dictionary(true);
    private var loader:Loader = new Loader();
    private var started:Boolean = false;
    private var frames:int = 0;

    public function loader_torn_down() {
      stop();
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // The holder clip is there from the first frame on.
    private function startLoad():void {
      holder.addChild(loader);
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void { trace("heard init"); });
      watched[loader] = "loader";
      loader.loadBytes(new TornChildBytes());
      addEventListener(Event.EXIT_FRAME, onExitFrame);
    }

    // The loaded root was constructed this frame: the holder goes at once, taking the Loader's node
    // and the loaded root with it, before the next frame would deliver the init.
    private function onExitFrame(event:Event):void {
      if (!TornChild.constructed) return;
      removeEventListener(Event.EXIT_FRAME, onExitFrame);
      gotoAndStop(2);
      trace("holder torn down", getChildByName("holder") == null);
      loader = null;
    }

    private function onFrame(event:Event):void {
      if (!started) {
        started = true;
        startLoad();
      }
      if (loader != null) return;
      System.gc();
      if (++frames < 4) return;
      removeEventListener(Event.ENTER_FRAME, onFrame);
      var left:int = 0;
      for (var key:Object in watched) ++left;
      trace("loader collected", left == 0);
    }
  }
}

package {
  import lumio.display.MovieClip;

  public class TornChild extends MovieClip {
    public static var constructed:Boolean = false;

    public function TornChild() { constructed = true; }
  }
}

package {
  import lumio.utils.ByteArray;

  public class TornChildBytes extends ByteArray {}
}
