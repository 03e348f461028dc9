// The plain container applications make and extend: scenes, layers, game objects.
package skylark.display {
  public class Sprite extends DisplayObjectContainer {
    public function Sprite() {
      super();
    }
  }
}
