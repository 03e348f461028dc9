// An unloaded movie whose timelines were still playing is let go: once the Loader's unload ran and the
// heap was collected, neither its root clip nor a clip of its own that was playing is reachable through
// anything but a weak key. The child's four frames, and its nested clip's three, loop for as long as
// they play.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.system.System;
  import lumio.utils.Dictionary;

  public class unloaded_playing_clip extends MovieClip {
    private var loader:Loader = new Loader();
    private var watched:Dictionary = new Dictionary(true);
    private var frames:int = 0;

    public function unloaded_playing_clip() {
      loader.loadBytes(new PlayingChildBytes(), new LoaderContext(false, new ApplicationDomain()));
      addChild(loader);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      ++frames;
      if (frames == 4) {
        var child:MovieClip = MovieClip(loader.content);
        child.play();
        var spinner:MovieClip = MovieClip(child.getChildByName("spinner"));
        spinner.play();
        trace("playing before the unload:", child.isPlaying, child.totalFrames, spinner.isPlaying, spinner.totalFrames);
        watched[child] = "root clip";
        watched[spinner] = "nested clip";
        loader.unload();
      }
      if (frames >= 6 && frames <= 8) System.gc();
      if (frames == 10) {
        var kept:Array = [];
        for (var key:* in watched) kept.push(watched[key]);
        trace("still reachable after the unload:", kept.length == 0 ? "nothing" : kept.join(", "));
        removeEventListener(Event.ENTER_FRAME, onFrame);
      }
    }
  }
}

package {
  import lumio.display.MovieClip;

  public dynamic class PlayingChild extends MovieClip {}
}

package {
  import lumio.utils.ByteArray;

  public class PlayingChildBytes extends ByteArray {}
}
