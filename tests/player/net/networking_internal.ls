// Content whose allowNetworking mode is "internal": navigateToURL refuses with SecurityError 2146
// naming the mode, while browsing for a file, which only "none" refuses, opens the dialog.
package {
  import lumio.display.Sprite;
  import lumio.net.FileReference;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;

  public class networking_internal extends Sprite {
    public function networking_internal() {
      attempt("reference browse", function():void { new FileReference().browse(); });
      attempt("navigation", function():void { navigateToURL(new URLRequest("http://127.0.0.1/page.html")); });
    }

    private function attempt(label:String, body:Function):void {
      try {
        body();
        trace(label, "allowed");
      } catch (error:Error) {
        trace(label, error.errorID, error.message);
      }
    }
  }
}
