// Content whose allowNetworking mode is "none" (the environment's LUMIO_ALLOW_NETWORKING stands for the
// hosting page's parameter): both browse forms refuse with SecurityError 2146 naming the movie, the
// operation and the mode, before the administrator's and the user's checks, and so do navigateToURL,
// even for application content, and both ways of getting a shared object, before their name rules.
package {
  import lumio.display.Sprite;
  import lumio.net.FileReference;
  import lumio.net.FileReferenceList;
  import lumio.net.SharedObject;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;

  public class networking_off extends Sprite {
    public function networking_off() {
      attempt("reference browse", function():void { new FileReference().browse(); });
      attempt("list browse", function():void { new FileReferenceList().browse(); });
      attempt("navigation", function():void { navigateToURL(new URLRequest("http://127.0.0.1/page.html")); });
      attempt("local object", function():void { SharedObject.getLocal("a//b"); });
      attempt("remote object", function():void { SharedObject.getRemote("game", "rtmp://127.0.0.1/app"); });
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
