// A display object with a drawing and no children.
package lumio.display {
  [native(cls="ShapeClass", instance="ShapeObject", methods="auto", create="instance")]
  public class Shape extends DisplayObject {
    public function Shape() {
      super();
      constructShape();
    }

    private native function constructShape():void;
    public native function get graphics():Graphics;
  }

  // The script object of a placed morph shape; its drawing follows the timeline's ratio. Only the
  // player makes them, around the nodes it places.
  [native(cls="MorphShapeClass")]
  public class MorphShape extends DisplayObject {
    public function MorphShape() {
      super();
    }
  }
}
