// System.exit from a listener, once a child movie has loaded (LUMIO_ENABLE_EXIT, see
// exit_after_child.env): the process ends with the status given, the player and its VM closed before
// the thread's collector state goes, so the exit is as clean as the end of a run. The listener's work
// before the exit (a byte array and an array that grow) leaves freed blocks queued on the thread.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLRequest;
  import lumio.system.System;
  import lumio.utils.ByteArray;

  public class exit_after_child extends MovieClip {
    private var loader:Loader = new Loader();

    public function exit_after_child() {
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        trace("child loaded", loader.content != null);
        var bytes:ByteArray = new ByteArray();
        for (var i:int = 0; i < 20000; i++) bytes.writeInt(i);
        var names:Array = [];
        for (var j:int = 0; j < 5000; j++) names.push("item " + j);
        System.exit(3);
        trace("not reached");
      });
      loader.load(new URLRequest("domain_twin.lmv"));
      addChild(loader);
    }
  }
}
