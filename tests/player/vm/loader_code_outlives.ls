// A loaded movie's code outlives its Loader: once the Loader is collected, an object of the movie's
// own class still loads. The load it started just before and the load it starts afterwards both end
// as any load does, with complete and init.
package {
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.system.System;
  import lumio.utils.Dictionary;

  public class loader_code_outlives extends MovieClip {
    private var watched:Dictionary = new Dictionary(true);
    private var fetcher:Object;
    private var heard:Object = {early: [], late: []};
    private var step:int = 0;
    private var frames:int = 0;

    public function loader_code_outlives() {
      var loader:Loader = new Loader();
      loader.contentLoaderInfo.addEventListener(Event.INIT, onChildInit);
      watched[loader] = "loader";
      // In a domain of its own, the child runs its own copy of OutlivingFetcher.
      loader.loadBytes(new OutlivingChildBytes(), new LoaderContext(false, new ApplicationDomain()));
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // Only the fetcher, an object of the child's class, is kept; the Loader goes.
    private function onChildInit(event:Event):void {
      var info:LoaderInfo = LoaderInfo(event.target);
      var fetcherClass:Class = info.applicationDomain.getDefinition("OutlivingFetcher") as Class;
      trace("own class", fetcherClass != OutlivingFetcher);
      fetcher = new fetcherClass(note);
    }

    private function note(tag:String, type:String):void { heard[tag].push(type); }

    // The events a load's listeners heard, in a fixed order.
    private function heardOf(tag:String):String { return heard[tag].sort().join(" "); }

    private function loaderLeft():Boolean {
      for (var key:Object in watched) return true;
      return false;
    }

    private function onFrame(event:Event):void {
      if (fetcher == null) return;
      ++frames;
      if (step == 0) {
        // Collections until the Loader is gone; the first load starts on the frame that sees it gone.
        System.gc();
        if (loaderLeft() && frames < 30) return;
        trace("loader collected", !loaderLeft());
        fetcher.fetch("early");
        step = 1;
      } else if (step == 1) {
        fetcher.fetch("late");
        step = 2;
      } else if (frames > 45 || (heard.early.length == 2 && heard.late.length == 2)) {
        trace("early", heardOf("early"));
        trace("late", heardOf("late"));
        removeEventListener(Event.ENTER_FRAME, onFrame);
      }
    }
  }
}

package {
  import lumio.display.Loader;
  import lumio.events.Event;

  // The child's class: its code loads a movie of its own, with a Loader only it knows.
  public class OutlivingFetcher {
    private var loaders:Array = [];
    private var report:Function;

    public function OutlivingFetcher(report:Function) { this.report = report; }

    public function fetch(tag:String):void {
      var loader:Loader = new Loader();
      loaders.push(loader);
      var heard:Function = function(event:Event):void { report(tag, event.type); };
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, heard);
      loader.contentLoaderInfo.addEventListener(Event.INIT, heard);
      loader.loadBytes(new OutlivingGrandchildBytes());
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class OutlivingChildBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class OutlivingGrandchildBytes extends ByteArray {}
}
