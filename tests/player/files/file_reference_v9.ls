// Content of version 9 has no file loads: FileReference's load and data are refused (2014) before any
// other check.
package {
  import lumio.display.Sprite;
  import lumio.net.FileReference;

  public class file_reference_v9 extends Sprite {
    public function file_reference_v9() {
      var reference:FileReference = new FileReference();
      attempt("load", function():void { reference.load(); });
      attempt("data", function():void { trace(reference.data); });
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
