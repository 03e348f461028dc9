// The document class of a background worker whose code fails: the worker ends with an error.
package {
  import lumio.display.Sprite;

  public class FailingWorkerMain extends Sprite {
    public function FailingWorkerMain() {
      throw new Error("the worker cannot start");
    }
  }
}
