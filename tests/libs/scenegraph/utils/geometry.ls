// The geometry utilities printed with their inputs for numpy to recompute (geometry.wrapper): the
// projection matrices, fitting by each scale mode (pixel-perfect factors too), pixel snapping,
// intersections and the bounds of transformed and projected rectangles, 3D points in homogeneous
// coordinates. Lines that are not data (errors, exact texts) pass through as they are.
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  import skylark.utils.MatrixUtil;
  import skylark.utils.RectangleUtil;

  import testsupport.attempt;

  public class geometry extends Sprite {
    public function geometry() {
      var raw:Vector.<Number> = new Vector.<Number>(16, true);
      var rect:Rectangle = new Rectangle();
      var matrix:Matrix = new Matrix();

      for each (var box:Array in [[0, 0, 1920, 1080], [-30, 12.5, 640, 480], [5, 5, 1, 3]]) {
        MatrixUtil.createOrthographicProjectionMatrix(box[0], box[1], box[2], box[3], matrix);
        line("ortho", "", box, values(matrix));
      }
      // x, y, width, height, stage width and height (0: the part's), camera (none: the default one)
      var perspectives:Array = [[0, 0, 400, 300, 0, 0, null], [50, 20, 200, 100, 400, 300, null],
                                [0, 0, 400, 300, 0, 0, [100, 50, -500]], [10, 10, 100, 100, 0, 0, [50, 80, 300]],
                                [-20, 30, 1024, 768, 2048, 1536, [900, 700, -1200]]];
      for each (var p:Array in perspectives) {
        var camera:Vector3D = p[6] ? new Vector3D(p[6][0], p[6][1], p[6][2]) : null;
        MatrixUtil.createPerspectiveProjectionMatrix(p[0], p[1], p[2], p[3], p[4], p[5], camera).copyRawDataTo(raw);
        line("perspective", "", p.slice(0, 6).concat(p[6] ? p[6] : []), raw.join(" ").split(" "));
      }

      var rectangles:Array = [[0, 0, 100, 50], [10, 20, 33, 77], [-5, 3, 640, 480], [0, 0, 7, 1000]];
      var targets:Array = [[0, 0, 400, 400], [100, -50, 1024, 768], [0, 0, 20, 30], [3, 4, 2.5, 1999]];
      for each (var mode:String in ["showAll", "noBorder", "none"]) {
        for each (var pixelPerfect:Boolean in [false, true]) {
          for (var i:int = 0; i < rectangles.length; ++i) {
            var from:Rectangle = new Rectangle(rectangles[i][0], rectangles[i][1], rectangles[i][2], rectangles[i][3]);
            var into:Rectangle = new Rectangle(targets[i][0], targets[i][1], targets[i][2], targets[i][3]);
            RectangleUtil.fit(from, into, mode, pixelPerfect, rect);
            line("fit", mode + (pixelPerfect ? " pixelPerfect" : ""), rectangles[i].concat(targets[i]), values(rect));
          }
        }
      }
      attempt("fit stretch", function():* { return RectangleUtil.fit(new Rectangle(0, 0, 1, 1), new Rectangle(0, 0, 2, 2), "stretch"); });

      // pixel size, then a, b, c, d, tx, ty: no turn, quarter turns, scaled, turned by 45 degrees,
      // within and beyond the tolerance of a unit scale
      var snaps:Array = [[1, 1, 0, 0, 1, 10.5, -10.5], [1, 1, 0, 0, 1, 3.2, 7.7], [0.5, 1, 0, 0, 1, 3.3, -0.26],
                         [1, 0, 1, -1, 0, 10.5, 2.49], [1, 0, -1, 1, 0, -4.5, 0.5], [1, -1, 0, 0, -1, 1.5, 2.5],
                         [1, 2, 0, 0, 2, 10.5, 10.5], [1, Math.SQRT1_2, Math.SQRT1_2, -Math.SQRT1_2, Math.SQRT1_2, 10.5, 3.5],
                         [1, 1.00004, 0.00009, -0.00009, 0.99996, 6.6, 6.4], [1, 1.0002, 0, 0, 1, 6.6, 6.4],
                         [2, 1, 0, 0, 1, 5, -3]];
      for each (var snap:Array in snaps) {
        matrix.setTo(snap[1], snap[2], snap[3], snap[4], snap[5], snap[6]);
        MatrixUtil.snapToPixels(matrix, snap[0]);
        line("snap", "", snap, values(matrix));
      }

      // Matrices built in place: each prepend acts before the matrix's own transformation, skew after.
      var base:Array = [1.5, -0.25, 0.75, 2, 10, -20];
      var builders:Array = [["prependMatrix", [0.5, 0.3, -0.2, 1.1, 7, 9]], ["prependTranslation", [3.5, -8]],
                            ["prependScale", [-2, 0.25]], ["prependRotation", [0.6]], ["prependSkew", [0.3, -0.45]],
                            ["skew", [0.3, -0.45]]];
      for each (var builder:Array in builders) {
        matrix.setTo(base[0], base[1], base[2], base[3], base[4], base[5]);
        var args:Array = builder[1];
        if (builder[0] == "prependMatrix") {
          MatrixUtil.prependMatrix(matrix, new Matrix(args[0], args[1], args[2], args[3], args[4], args[5]));
        } else {
          MatrixUtil[builder[0]].apply(null, [matrix].concat(args));
        }
        line(builder[0], "", base.concat(args), values(matrix));
      }
      matrix.setTo(base[0], base[1], base[2], base[3], base[4], base[5]);
      var moved:Point = MatrixUtil.transformPoint(matrix, new Point(-3, 4.5));
      line("transformPoint", "", base.concat([-3, 4.5]), [moved.x, moved.y]);

      var pairs:Array = [[[0, 0, 10, 10], [5, 5, 10, 10]], [[0, 0, 10, 10], [10, 0, 5, 5]], [[0, 0, 10, 10], [11, 0, 5, 5]],
                         [[-3.5, 2, 8, 1.5], [-10, -10, 7, 20]], [[0, 0, 4, 4], [1, 1, 2, 2]]];
      for each (var pair:Array in pairs) {
        var r1:Rectangle = new Rectangle(pair[0][0], pair[0][1], pair[0][2], pair[0][3]);
        var r2:Rectangle = new Rectangle(pair[1][0], pair[1][1], pair[1][2], pair[1][3]);
        line("intersect", "", pair[0].concat(pair[1]), values(RectangleUtil.intersect(r1, r2)));
      }

      var transforms:Array = [[1, 0, 0, 1, 0, 0], [0.8, 0.6, -0.6, 0.8, 12, -7], [-2, 0.5, 0.25, 3, 100, 200],
                              [0, 1, -1, 0, 0, 0]];
      for each (var m:Array in transforms) {
        for each (var r:Array in [[0, 0, 100, 50], [-7.5, 3, 20, 0]]) {
          matrix.setTo(m[0], m[1], m[2], m[3], m[4], m[5]);
          rect.setTo(r[0], r[1], r[2], r[3]);
          // The rectangle is its own out: the corners are read first.
          RectangleUtil.getBounds(rect, matrix, rect);
          line("bounds", "", r.concat(m), values(rect));
        }
      }

      // A turned and moved 3D matrix, a perspective one, and none, seen from cameras in front and behind.
      var turned:Matrix3D = new Matrix3D();
      turned.appendRotation(35, Vector3D.Y_AXIS);
      turned.appendRotation(-20, Vector3D.X_AXIS);
      turned.appendTranslation(30, -10, 50);
      var perspective:Matrix3D = MatrixUtil.createPerspectiveProjectionMatrix(0, 0, 200, 100);
      var identity:Matrix3D = new Matrix3D();
      for each (var transform3D:Matrix3D in [turned, perspective, null]) {
        for each (var cam:Array in [[200, 150, -400], [-50, 20, 300]]) {
          var data:Array = (transform3D ? transform3D : identity).rawData.join(" ").split(" ");
          RectangleUtil.getBoundsProjected(new Rectangle(-20, 10, 80, 60), transform3D, new Vector3D(cam[0], cam[1], cam[2]), rect);
          line("boundsProjected", transform3D ? "" : "no matrix", [-20, 10, 80, 60].concat(data, cam), values(rect));
        }
        for each (var xyz:Array in [[1, 2, 3], [-40, 25.5, 0]]) {
          var out:Vector3D = MatrixUtil.transformCoords3D(transform3D ? transform3D : identity, xyz[0], xyz[1], xyz[2]);
          line("transform3D", "", (transform3D ? transform3D : identity).rawData.join(" ").split(" ").concat(xyz),
               [out.x, out.y, out.z, out.w]);
        }
      }
      attempt("getBoundsProjected without a camera", function():* {
        return RectangleUtil.getBoundsProjected(new Rectangle(), null, null);
      });
    }

    // kind|label|inputs|outputs, numbers in their shortest exact text.
    private static function line(kind:String, label:String, inputs:Array, outputs:Array):void {
      trace([kind, label, inputs.join(" "), outputs.join(" ")].join("|"));
    }

    private static function values(object:Object):Array {
      if (object is Matrix) return [object.a, object.b, object.c, object.d, object.tx, object.ty];
      return [object.x, object.y, object.width, object.height];
    }
  }
}
