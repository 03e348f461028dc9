// A browsing session ends with the content that opened it: the child movie opens one and is unloaded
// (with its timers stopped) before the dialog answers; the parent's browse and download are then
// allowed, not refused as if the session were still open (2041).
package {
  import lumio.display.Loader;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.net.FileReference;
  import lumio.net.URLRequest;

  public class browse_unload extends Sprite {
    private var loader:Loader = new Loader();

    public function browse_unload() {
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(e:Event):void {
        loader.unloadAndStop();
        trace("unloaded the child during its browse");
        addEventListener(Event.ENTER_FRAME, afterUnload);
      });
      loader.load(new URLRequest("browse_unload_child.lmv"));
    }

    private function afterUnload(e:Event):void {
      removeEventListener(Event.ENTER_FRAME, afterUnload);
      attempt("parent download", function():void {
        new FileReference().download(new URLRequest("http://127.0.0.1/file.bin"), "file.bin");
      });
      attempt("parent browse", function():void { trace("browse answers", new FileReference().browse()); });
    }

    private function attempt(label:String, body:Function):void {
      try {
        body();
        trace(label, "allowed");
      } catch (error:Error) {
        trace(label, error.errorID);
      }
    }
  }
}
