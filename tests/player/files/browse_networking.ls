// Content whose allowNetworking mode is "none" (the environment's LUMIO_ALLOW_NETWORKING stands for the
// hosting page's parameter): both browse forms refuse with SecurityError 2146 naming the operation and
// the mode, before the administrator's and the user's checks.
package {
  import lumio.display.Sprite;
  import lumio.net.FileReference;
  import lumio.net.FileReferenceList;

  public class browse_networking extends Sprite {
    public function browse_networking() {
      attempt("reference browse", function():void { new FileReference().browse(); });
      attempt("list browse", function():void { new FileReferenceList().browse(); });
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
