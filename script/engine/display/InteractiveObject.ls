// A display object that takes input; the input properties come with the input natives.
package lumio.display {
  public class InteractiveObject extends DisplayObject {
    public function InteractiveObject() {
      super();
    }
  }
}
