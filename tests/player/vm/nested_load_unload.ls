// A child that starts a load of its own under its root and is unloaded before that load is done:
// the load goes with the child, whose listeners hear nothing of it afterwards.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class nested_load_unload extends MovieClip {
    private var loader:Loader = new Loader();
    private var frames:int = 0;

    public function nested_load_unload() {
      loader.contentLoaderInfo.addEventListener(Event.INIT, onChildInit);
      loader.loadBytes(new NestedChildBytes());
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onChildInit(event:Event):void {
      Object(loader.content).loadOwn();
      loader.unload();
      trace("child unloaded while its load runs");
    }

    private function onFrame(event:Event):void {
      if (++frames < 8) return;
      trace("frames done");
      removeEventListener(Event.ENTER_FRAME, onFrame);
    }
  }
}

package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class NestedChild extends MovieClip {
    public function loadOwn():void {
      var own:Loader = new Loader();
      addChild(own);
      own.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void { trace("heard complete"); });
      own.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void { trace("heard init"); });
      own.loadBytes(new NestedGrandchildBytes());
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class NestedChildBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class NestedGrandchildBytes extends ByteArray {}
}
