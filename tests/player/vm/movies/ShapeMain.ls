// A document class that is no Sprite: the movie refuses it.
package {
  import lumio.display.Shape;

  public class ShapeMain extends Shape {
    public function ShapeMain() {
      trace("ShapeMain constructed");
    }
  }
}
