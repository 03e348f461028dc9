// A child that starts loads of its own and is unloaded before they are done: the loads go with the
// child, whose listeners hear nothing of them afterwards, whether their Loader sits under the child's
// root or nowhere in the tree; a load the child's code starts once it is unloaded goes at once.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;

  public class nested_load_unload extends MovieClip {
    private var loader:Loader = new Loader();
    private var frames:int = 0;

    public function nested_load_unload() {
      loader.contentLoaderInfo.addEventListener(Event.INIT, onChildInit);
      // In a domain of its own, the child runs its own copy of NestedChild: the loads are its code's.
      loader.loadBytes(new NestedChildBytes(), new LoaderContext(false, new ApplicationDomain()));
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onChildInit(event:Event):void {
      var child:Object = loader.content;
      child.loadOwn();
      loader.unload();
      trace("child unloaded while its loads run");
      child.loadLate();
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
    private var kept:Loader;
    private var late:Loader;

    public function loadOwn():void {
      var placed:Loader = new Loader();
      addChild(placed);
      load(placed, "placed");
      kept = new Loader();
      load(kept, "kept");
    }

    public function loadLate():void {
      late = new Loader();
      load(late, "late");
    }

    private function load(own:Loader, tag:String):void {
      own.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void { trace(tag, "heard complete"); });
      own.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void { trace(tag, "heard init"); });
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
