// Script rectangles become whole-pixel edges: ties round to the even integer, edges beyond 2^30 - 1
// are clamped, and a NaN edge becomes 0 rather than whatever the processor's conversion gives. The
// scroll rectangle reads back the edges it was given.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;

  public class rectangle_edges extends MovieClip {
    public function rectangle_edges() {
      var sprite:Sprite = new Sprite();
      var cases:Array = [new Rectangle(0.5, 1.5, 1, 1), new Rectangle(2.5, -2.5, 3.5, 0.5),
                         new Rectangle(NaN, 4, 10, NaN), new Rectangle(10, NaN, NaN, 3),
                         new Rectangle(3e9, 0, 1, 1), new Rectangle(-Infinity, 0, 5, 1), new Rectangle(5, 5, -3, -1)];
      for each (var rectangle:Rectangle in cases) {
        sprite.scrollRect = rectangle;
        trace(rectangle, "->", sprite.scrollRect);
      }
    }
  }
}
