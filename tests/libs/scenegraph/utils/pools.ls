// Pools of geometry objects: a getter takes the object given back last and sets every field it
// names; an empty pool makes a new object; null is never pooled; a 3D point keeps its w, a 3D
// matrix asked for without identity keeps its values. And the framework's error classes: their
// default texts and ids, and the refusal to construct a class of static members only.
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  import skylark.errors.AbstractClassError;
  import skylark.errors.AbstractMethodError;
  import skylark.errors.MissingContextError;
  import skylark.errors.NotSupportedError;
  import skylark.utils.Pool;

  import testsupport.attempt;
  import testsupport.errorText;
  import testsupport.show;

  public class pools extends Sprite {
    public function pools() {
      var fresh:Point = Pool.getPoint();
      trace("new point", fresh);
      Pool.putPoint(fresh);
      var again:Point = Pool.getPoint(3, 4);
      trace("reused point", again === fresh, again);

      var v:Vector3D = new Vector3D(9, 9, 9, 1);
      Pool.putPoint3D(v);
      var taken:Vector3D = Pool.getPoint3D(1, 2, 3);
      trace("reused 3D point", taken === v, taken.x, taken.y, taken.z, "w", taken.w);
      trace("new 3D point w", Pool.getPoint3D(1, 2, 3).w);

      var m:Matrix = new Matrix(2, 0, 0, 2, 5, 5);
      Pool.putMatrix(m);
      var m2:Matrix = Pool.getMatrix(1, 2, 3, 4, 5, 6);
      trace("reused matrix", m2 === m, m2);

      var m3:Matrix3D = new Matrix3D();
      m3.appendTranslation(7, 8, 9);
      Pool.putMatrix3D(m3);
      var kept:Matrix3D = Pool.getMatrix3D(false);
      trace("3D matrix kept", kept === m3, show(kept.rawData.slice(12, 15)));
      Pool.putMatrix3D(kept);
      trace("3D matrix reset", Pool.getMatrix3D() === m3, show(m3.rawData.slice(12, 15)));

      // Last in, first out; null ignored; the same rectangle twice comes out twice.
      var r1:Rectangle = new Rectangle(1, 1, 1, 1);
      var r2:Rectangle = new Rectangle(2, 2, 2, 2);
      Pool.putRectangle(r1);
      Pool.putRectangle(r2);
      Pool.putRectangle(null);
      Pool.putRectangle(r2);
      var order:Array = [];
      for (var i:int = 0; i < 4; ++i) {
        var r:Rectangle = Pool.getRectangle(i, i, 10, 10);
        order.push(r === r1 ? "r1" : r === r2 ? "r2" : "new " + r);
      }
      trace("rectangles", order.join(" "));

      var errors:Array = [new AbstractClassError(), new AbstractMethodError(), new MissingContextError(),
                          new NotSupportedError(), new MissingContextError("no context now", 17)];
      for each (var e:Error in errors) trace("error", errorText(e), e is Error);
      attempt("new Pool", function():* { return new Pool(); });
    }
  }
}
