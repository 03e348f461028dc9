// The system idle mode is the application's: this movie keeps the device awake, then loads
// remote_idle_mode_child from its own folder (the application's sandbox: it reads and sets the mode)
// and from the loopback server (a remote sandbox: it cannot ask for the application object, and
// through the object its loader hands it, reading and setting are refused with 3205, before the null
// check), and reads the mode it set, which the remote child could not change.
package {
  import lumio.desktop.NativeApplication;
  import lumio.desktop.SystemIdleMode;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class remote_idle_mode extends MovieClip {
    private var held:Array = [];

    public function remote_idle_mode() {
      var application:NativeApplication = NativeApplication.nativeApplication;
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        application.systemIdleMode = SystemIdleMode.KEEP_AWAKE;
        load("remote_idle_mode_child.lmv", function():void {
          application.systemIdleMode = SystemIdleMode.KEEP_AWAKE;
          load("http://127.0.0.1:" + portLoader.data + "/remote_idle_mode_child.lmv", function():void {
            trace("the application's idle mode:", application.systemIdleMode);
          });
        });
      });
      portLoader.load(new URLRequest("remote_idle_mode.port"));
    }

    private function load(url:String, then:Function):void {
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.sharedEvents.addEventListener("application", function(event:Event):void {
        Object(event).application = NativeApplication.nativeApplication;
      });
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void { then(); });
      loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace("not loaded:", url, event.text);
      });
      loader.load(new URLRequest(url));
    }
  }
}
