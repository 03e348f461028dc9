// Loads started while loaded movies are retired: the child's timeline ends with the clip that holds
// its Loader, and the grandchild its code loaded, whose Loader sits on this movie's display list, goes
// with it. The grandchild's root leaves its Loader at the start of a frame, and the listener of its
// "removed" starts new loads there; they end as any load does.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;

  public class loader_removed_reload extends MovieClip {
    private static const RELOADS:int = 12;
    public var holder:MovieClip;
    private var child:Loader = new Loader();
    private var grandchild:Loader;
    private var reloads:Array = [];
    private var inits:int = 0;
    private var frames:int = 0;

    public function loader_removed_reload() {
      stop();
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onChildInit(event:Event):void {
      grandchild = Object(child.content).loadOnto(this);
      grandchild.contentLoaderInfo.addEventListener(Event.INIT, onGrandchildInit);
    }

    // The grandchild is placed: the holder goes, and the child's timeline ends with it.
    private function onGrandchildInit(event:Event):void {
      grandchild.content.addEventListener(Event.REMOVED, onGrandchildRemoved);
      gotoAndStop(2);
      trace("holder torn down", getChildByName("holder") == null);
    }

    private function onGrandchildRemoved(event:Event):void {
      if (event.target != grandchild.content) return;
      trace("grandchild removed");
      for (var i:int = 0; i < RELOADS; i++) {
        var loader:Loader = new Loader();
        loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void { ++inits; });
        reloads.push(loader);
        loader.loadBytes(new ReloadBytes());
      }
    }

    private function onFrame(event:Event):void {
      if (frames++ == 0) {
        holder.addChild(child);
        child.contentLoaderInfo.addEventListener(Event.INIT, onChildInit);
        // In a domain of its own, the child runs its own copy of ReloadChild: the grandchild's load is
        // its code's.
        child.loadBytes(new ReloadChildBytes(), new LoaderContext(false, new ApplicationDomain()));
        return;
      }
      if (inits < RELOADS && frames < 40) return;
      trace("reloads init", inits);
      removeEventListener(Event.ENTER_FRAME, onFrame);
    }
  }
}

package {
  import lumio.display.DisplayObjectContainer;
  import lumio.display.Loader;
  import lumio.display.MovieClip;

  public class ReloadChild extends MovieClip {
    public function loadOnto(parent:DisplayObjectContainer):Loader {
      var loader:Loader = new Loader();
      parent.addChild(loader);
      loader.loadBytes(new ReloadGrandchildBytes());
      return loader;
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class ReloadChildBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ReloadGrandchildBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ReloadBytes extends ByteArray {}
}
