// A container that document classes and symbol classes of sprites extend.
package lumio.display {
  public class Sprite extends DisplayObjectContainer {
    public function Sprite() {
      super();
    }
  }
}
