// The script object of a placed shape.
package lumio.display {
  public class Shape extends DisplayObject {
    public function Shape() {
      super();
    }
  }
}
