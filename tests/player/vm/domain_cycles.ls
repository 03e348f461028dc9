// Loaded movies come and go without keeping their domains: twelve loads of one child movie, each
// into a domain of its own and unloaded once the movie it loads in turn is ready. A weak-keyed
// Dictionary watches each load's domain object, document class and content; garbage made on every
// frame brings collections until only the class this movie keeps is left. That class still works
// after its movie went: its code finds its own domain's definitions and makes objects. A clip of the
// second child, kept on this movie's display list, still places the child's linked symbol after the
// collections: that child's domain lives while one of its clips does.
package {
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.utils.Dictionary;
  import vexcore.getQualifiedClassName;

  public class domain_cycles extends MovieClip {
    private static const LOADS:int = 12;
    private static const STRAY_CLASSES:int = 3;
    private static const STRAY_CONTENTS:int = 1;
    private var watched:Dictionary = new Dictionary(true);
    private var loads:int = 0;
    private var loading:Boolean = false;
    private var kept:Class;
    private var keptClip:MovieClip;
    private var unloading:Loader;
    private var framesAfterCollection:int = -1;

    public function domain_cycles() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function loadChild():void {
      var loader:Loader = new Loader();
      var info:LoaderInfo = loader.contentLoaderInfo;
      info.addEventListener(Event.INIT, function(event:Event):void {
        var domain:ApplicationDomain = info.applicationDomain;
        var child:Class = domain.getDefinition("CycleChild") as Class;
        if (loads == 0) {
          trace("own class", child != CycleChild, info.content is child);
          kept = child;
        }
        // Each child's clip is stopped at its first frame, which places nothing. The second child's
        // clip stays, and so do its movie's class, which the clip's symbol needs, and content, which
        // its loader info names.
        var clip:MovieClip = MovieClip(MovieClip(info.content).getChildAt(0));
        clip.gotoAndStop(1);
        if (loads == 1) {
          keptClip = clip;
        } else if (loads < LOADS) {
          watched[child] = "class";
          watched[info.content] = "content";
        }
        if (loads < LOADS) watched[domain] = "domain";
        Object(info.content).loadGrandchild();
        unloading = loader;
      });
      loading = true;
      loader.loadBytes(new CycleChildBytes(), new LoaderContext(false, new ApplicationDomain()));
    }

    // The child is unloaded once its own load is ready.
    private function unloadReadyChild():void {
      if (unloading == null || !Object(unloading.content).grandchildReady) return;
      unloading.unload();
      unloading = null;
      if (loads == 1) addChild(keptClip);
      ++loads;
      loading = false;
    }

    private function onFrame(event:Event):void {
      unloadReadyChild();
      if (loading) return;
      // One more load follows, unwatched: words the collector scans conservatively may still hold the
      // objects of the load that ran last.
      if (loads <= LOADS) {
        loadChild();
        return;
      }
      if (framesAfterCollection < 0) trace("loaded and unloaded", LOADS);
      // Garbage on every frame brings collections; the watched objects are counted until those of the
      // unkept loads are gone, or the frames run out. The collector scans stacks conservatively, so a
      // stale word may hold a class or two of the eleven, or one load's content: a word the loads'
      // deep calls left in stack memory that later ticks' frames reach but never write stays there
      // (the larger frames of a sanitizer build make that happen about one run in two).
      var garbage:Array = [];
      for (var i:int = 0; i < 100000; i++) garbage.push({n: i});
      var alive:Object = aliveCounts();
      var collected:Boolean = alive.domain == 0 && alive["class"] <= STRAY_CLASSES + 1 &&
                              alive.content <= STRAY_CONTENTS;
      if (!collected && ++framesAfterCollection < 40) return;
      report(alive);
    }

    private function aliveCounts():Object {
      var alive:Object = {domain: 0, "class": 0, content: 0};
      for (var key:Object in watched) alive[watched[key]]++;
      return alive;
    }

    private function report(alive:Object):void {
      trace("collected domains", alive.domain == 0, "classes", alive["class"] <= STRAY_CLASSES + 1, "contents",
            alive.content <= STRAY_CONTENTS, "kept", watched[kept]);
      trace("kept class", kept != CycleChild, kept.describe());
      var made:Object = new kept();
      trace("kept instance", made is kept, made is MovieClip, made.helperName());
      keptClip.gotoAndStop(2);
      trace("kept clip places", getQualifiedClassName(keptClip.getChildByName("star")));
      removeEventListener(Event.ENTER_FRAME, onFrame);
    }
  }
}

package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.ApplicationDomain;

  // The child's document class: its code looks its names up in the domain it runs in, and it loads
  // a movie of its own, whose Loader only this object's listener knows.
  public class CycleChild extends MovieClip {
    public var grandchildReady:Boolean = false;

    public function loadGrandchild():void {
      var loader:Loader = new Loader();
      loader.contentLoaderInfo.addEventListener(Event.INIT, onGrandchildInit);
      loader.loadBytes(new CycleGrandchildBytes());
    }

    private function onGrandchildInit(event:Event):void { grandchildReady = true; }

    public static function describe():String {
      var domain:ApplicationDomain = ApplicationDomain.currentDomain;
      var helper:Class = domain.getDefinition("CycleHelper") as Class;
      return [domain.hasDefinition("CycleChild"), domain.getDefinition("CycleChild") == CycleChild,
              helper == CycleHelper, new CycleHelper().name].join(" ");
    }

    public function helperName():String { return new CycleHelper().name; }
  }
}

package {
  public class CycleHelper {
    public var name:String = "helper";
  }
}

package {
  import lumio.utils.ByteArray;

  public class CycleChildBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class CycleGrandchildBytes extends ByteArray {}
}

package {
  import lumio.display.MovieClip;

  // A linked symbol of the child, placed by an unlinked clip's second frame.
  public class CycleStar extends MovieClip {}
}
