// System.exit from the first frame after a child movie has loaded, while the child's own listener is
// in the display list (LUMIO_ENABLE_EXIT, see exit_after_child_frame.env): the process ends with the
// status given, the player and its VM closed before the thread's collector state goes. The frame's
// work before the exit (byte arrays that grow and are copied) leaves freed blocks queued on the thread.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLRequest;
  import lumio.system.System;
  import lumio.utils.ByteArray;

  public class exit_after_child_frame extends MovieClip {
    private var loader:Loader = new Loader();
    private var loaded:Boolean = false;

    public function exit_after_child_frame() {
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void { loaded = true; });
      loader.load(new URLRequest("domain_twin.lmv"));
      addChild(loader);
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        if (!loaded) return;
        trace("first frame after the load, child loaded", loader.content != null);
        var copies:Array = [];
        for (var i:int = 0; i < 200; i++) {
          var bytes:ByteArray = new ByteArray();
          bytes.writeUTFBytes("frame " + i + " of the copies");
          bytes.length = 64 * i;
          copies.push(bytes);
        }
        System.exit(4);
        trace("not reached");
      });
    }
  }
}
