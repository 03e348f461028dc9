// The public matrices beside the numpy checks: the owner's hook after every change (setters even
// when the value is the same, one call per set and setAs, one per entry and a last one when
// orthogonalising, none for new matrices), the orthogonality tests on a table of cases, the display
// matrix conversion both ways, the text of both classes, and weak points consumed by transforms.
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;

  import vodi.Config;
  import vodi.geom.Mat23;
  import vodi.geom.MatMN;
  import vodi.geom.Vec2;

  public class matrices extends Sprite {
    public function matrices() {
      var m:Mat23 = new Mat23(2, 1, 0.5, 3, 4, 5);
      var calls:int = 0;
      m.vpp_inner._invalidate = function():void { calls++; };
      var steps:Array = [["a = 2 (same)", function():void { m.a = 2; }], ["tx = 7", function():void { m.tx = 7; }],
                         ["setAs()", function():void { m.setAs(); }], ["set(rotation)", function():void { m.set(Mat23.rotation(1)); }],
                         ["reset", function():void { m.reset(); }], ["orthogonalise an orthogonal one", function():void { m.orthogonalise(); }],
                         ["concat, inverse, transpose, copy", function():void { m.concat(m); m.inverse(); m.transpose(); m.copy(); }],
                         ["orthogonalise (2, 1, 0.5, 3)", function():void { m.setAs(2, 1, 0.5, 3); m.orthogonalise(); }],
                         ["equiorthogonalise (2, 1, 0.5, 3)", function():void { m.setAs(2, 1, 0.5, 3); m.equiorthogonalise(); }]];
      for each (var step:Array in steps) {
        calls = 0;
        step[1]();
        trace("hook calls of", step[0] + ":", calls);
      }
      trace("text", new Mat23(1, 2, 3, 4, 5, 6), "determinant", new Mat23(1, 2, 3, 4).determinant);

      var tests:Array = [["identity", new Mat23()], ["reflection (1, 0, 0, -1)", new Mat23(1, 0, 0, -1)],
                         ["zero", new Mat23(0, 0, 0, 0)], ["scaled rotation", Mat23.rotation(0.3).concat(Mat23.scale(2, 2))],
                         ["shear (1, 1, 0, 1)", new Mat23(1, 1, 0, 1)], ["rank one (1, 2, 2, 4)", new Mat23(1, 2, 2, 4)],
                         ["NaN entry", new Mat23(NaN)], ["scale (3, 1)", Mat23.scale(3, 1)]];
      for each (var t:Array in tests) {
        trace(t[0] + ": singular", t[1].singular(), "orthogonal", t[1].orthogonal(), "equiorthogonal", t[1].equiorthogonal());
      }
      var looser:Number = Config.epsilon;
      Config.epsilon = 0.5;
      trace("with epsilon 0.5 the shear (1, 0.1, 0, 1) is orthogonal", new Mat23(1, 0.1, 0, 1).orthogonal());
      Config.epsilon = looser;

      var display:Matrix = new Mat23(1, 2, 3, 4, 5, 6).toMatrix();
      var reused:Matrix = new Matrix();
      trace("toMatrix", display, "into a given matrix", new Mat23().toMatrix(reused) === reused, "fromMatrix",
            Mat23.fromMatrix(display), "translation", Mat23.translation(3, 4));
      var weakPoint:Vec2 = Vec2.weak(1, 1);
      var moved:Vec2 = new Mat23(2, 0, 0, 2, 1, 1).transform(weakPoint, false, true);
      trace("transform of a weak point", moved, "weak result", moved.vpp_inner.weak, "point disposed", weakPoint.vpp_inner == null,
            "no translation", new Mat23(2, 0, 0, 2, 1, 1).transform(Vec2.get(1, 1), true), "inverse",
            new Mat23(2, 0, 0, 2, 1, 1).inverseTransform(Vec2.get(3, 3)));

      var dense:MatMN = new MatMN(2, 3);
      for (var i:int = 0; i < 6; i++) dense.setx(int(i / 3), i % 3, i + 0.5);
      trace("MatMN", dense, dense.rows, dense.cols, "transpose", dense.transpose(), "times its transpose",
            dense.mul(dense.transpose()), "1x1", new MatMN(1, 1));
    }
  }
}
