// A Timer that a loaded movie's code started stops when the movie is unloaded, though nothing but its
// running keeps it: its listener hears no tick after the unload, and it reports itself stopped.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;

  public class loaded_timer_unload extends MovieClip {
    private var loader:Loader = new Loader();
    private var child:Object;
    private var frames:int = 0;
    private var ticksAtUnload:int = 0;

    public function loaded_timer_unload() {
      loader.contentLoaderInfo.addEventListener(Event.INIT, onChildInit);
      // In a domain of its own, the child runs its own copy of TimerChild: the Timer is its code's.
      loader.loadBytes(new TimerChildBytes(), new LoaderContext(false, new ApplicationDomain()));
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onChildInit(event:Event):void {
      child = loader.content;
      child.startTicking();
    }

    private function onFrame(event:Event):void {
      if (child == null) return;
      ++frames;
      if (frames == 3) {
        ticksAtUnload = child.ticks;
        trace("ticked before the unload:", ticksAtUnload > 0);
        loader.unload();
      }
      if (frames == 6) {
        trace("ticks after the unload:", child.ticks - ticksAtUnload, "running:", child.timerRunning());
        removeEventListener(Event.ENTER_FRAME, onFrame);
      }
    }
  }
}

package {
  import lumio.display.MovieClip;
  import lumio.events.TimerEvent;
  import lumio.utils.Timer;

  public class TimerChild extends MovieClip {
    public var ticks:int = 0;
    private var timer:Timer;

    public function startTicking():void {
      timer = new Timer(10);
      timer.addEventListener(TimerEvent.TIMER, function(event:TimerEvent):void { ++ticks; });
      timer.start();
    }

    public function timerRunning():Boolean {
      return timer.running;
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class TimerChildBytes extends ByteArray {}
}
