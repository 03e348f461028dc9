// Transform: the 2D matrix and colour transform round trips, their concatenated forms through a
// placed sprite, the 3D matrix and its single owner, relative matrices, the perspective projection,
// and the null checks of every output.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.ColorTransform;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.PerspectiveProjection;
  import lumio.geom.Rectangle;
  import lumio.geom.Transform;

  public class display_object_transform extends MovieClip {
    // holder: a sprite at (10, 20) scaled by 2, green halved, red offset 10, holding inner: a
    // 40 x 20 rectangle at (5, 5) with red halved.
    public var holder:Sprite;

    public function display_object_transform() {
      addFrameScript(0, firstFrame);
    }

    private static function errorText(e:Error):String {
      return String(e).split(": ")[0] + " " + e.message;
    }

    private static function table(title:String, rows:Array):void {
      trace("-- " + title);
      for each (var row:Array in rows) {
        try {
          trace(row[0] + ": " + row[1]());
        } catch (e:Error) {
          trace(row[0] + ": " + errorText(e));
        }
      }
    }

    private static function matrix(m:Matrix):String {
      return m == null ? "null" : "(" + [m.a, m.b, m.c, m.d, m.tx, m.ty].join(", ") + ")";
    }

    private static function colour(c:ColorTransform):String {
      return "(" + [c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset, c.greenOffset,
                    c.blueOffset, c.alphaOffset].join(", ") + ")";
    }

    private static function raw(m:Matrix3D):String {
      return m == null ? "null" : m.rawData.join(", ");
    }

    private function firstFrame():void {
      // Closures see the document through doc (their own this is the global object).
      var doc:display_object_transform = this;
      var inner:DisplayObject = holder.getChildAt(0);
      var s:Sprite = new Sprite();
      table("2D matrix and colour", [
        ["a new transform each read", function():* { return s.transform == s.transform; }],
        ["matrix round trip", function():* {
          s.transform.matrix = new Matrix(2, 0.5, -0.5, 3, 12.5, -4.25);
          return matrix(s.transform.matrix) + ", x " + s.x;
        }],
        ["translation in twips truncates", function():* {
          s.transform.matrix = new Matrix(1, 0, 0, 1, 0.99, -0.99);
          return matrix(s.transform.matrix);
        }],
        ["translation beyond the twips", function():* {
          s.transform.matrix = new Matrix(1, 0, 0, 1, 1e300, NaN);
          return matrix(s.transform.matrix);
        }],
        ["elements beyond the float range", function():* {
          s.transform.matrix = new Matrix(1e300, -1e300, 0, 1, 0, 0);
          return s.transform.matrix.a > 1e38 && s.transform.matrix.b < -1e38;
        }],
        ["colour round trip", function():* {
          s.transform.colorTransform = new ColorTransform(1.5, 0.5, 1, 0.25, -300.7, 20.9, 0, 255);
          return colour(s.transform.colorTransform) + ", alpha " + s.alpha;
        }],
        ["colour fields saturate", function():* {
          s.transform.colorTransform = new ColorTransform(1e10, -1e10, NaN, 1, 1e10, -1e10, NaN, 0);
          return colour(s.transform.colorTransform);
        }],
        ["null matrix from later content makes it 3D", function():* {
          var t:Sprite = new Sprite();
          t.x = 7;
          t.transform.matrix = null;
          return matrix(t.transform.matrix) + ", x " + t.x + ", z " + t.z;
        }],
        ["null colorTransform", function():* { s.transform.colorTransform = null; return "set"; }],
        ["transform without an object", function():* { return new Transform(null); }]
      ]);

      table("concatenated forms", [
        ["inner's matrix", function():* { return matrix(inner.transform.concatenatedMatrix); }],
        ["copied to an output", function():* {
          var out:Matrix = new Matrix();
          inner.transform.copyConcatenatedMatrixToOutput(out);
          return matrix(out);
        }],
        ["inner's colour", function():* { return colour(inner.transform.concatenatedColorTransform); }],
        ["copied to an output", function():* {
          var out:ColorTransform = new ColorTransform();
          inner.transform.copyConcatenatedColorTransformToOutput(out);
          return colour(out);
        }],
        ["pixel bounds", function():* {
          var r:Rectangle = inner.transform.pixelBounds;
          return r.x + ", " + r.y + ", " + r.width + ", " + r.height;
        }],
        ["null outputs", function():* { inner.transform.copyPixelBoundsToOutput(null); return "copied"; }],
        ["a 3D object's matrix to an output", function():* {
          var d:Sprite = new Sprite();
          d.z = 1;
          d.transform.copyConcatenatedMatrixToOutput(new Matrix());
          return "copied";
        }]
      ]);

      var a:Sprite = new Sprite();
      var b:Sprite = new Sprite();
      var released:Matrix3D;
      var singular:Matrix3D = new Matrix3D(Vector.<Number>([1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]));
      table("3D matrix", [
        ["a 2D object has none", function():* { return a.transform.matrix3D; }],
        ["relative matrix of a 2D object", function():* { return a.transform.getRelativeMatrix3D(b); }],
        ["a singular matrix", function():* { a.transform.matrix3D = singular; return a.transform.matrix3D; }],
        ["which changed nothing", function():* { return a.transform.matrix + ", " + a.transform.matrix3D; }],
        ["a translation", function():* {
          var m:Matrix3D = new Matrix3D();
          m.appendTranslation(3, 4, 5);
          a.transform.matrix3D = m;
          return "x " + a.x + ", y " + a.y + ", z " + a.z + ", same object " + (a.transform.matrix3D == m);
        }],
        ["changes through the linked matrix", function():* {
          a.transform.matrix3D.appendTranslation(1, 0, 0);
          return "x " + a.x;
        }],
        ["setting x reaches the linked matrix", function():* {
          a.x = 30;
          return a.transform.matrix3D.rawData[12];
        }],
        ["assigned to a second object", function():* { b.transform.matrix3D = a.transform.matrix3D; return "set"; }],
        ["relative to itself", function():* { return raw(a.transform.getRelativeMatrix3D(a)); }],
        ["relative to the 2D document", function():* {
          var m:Matrix3D = a.transform.getRelativeMatrix3D(doc);
          return m.rawData[12] + ", " + m.rawData[13] + ", " + m.rawData[14];
        }],
        ["null relativeTo", function():* { return a.transform.getRelativeMatrix3D(null); }],
        ["null makes it 2D", function():* {
          released = a.transform.matrix3D;
          a.transform.matrix3D = null;
          return a.transform.matrix3D + ", matrix " + matrix(a.transform.matrix) + ", values kept " + released.rawData[12];
        }],
        ["the released matrix can go to another", function():* {
          b.transform.matrix3D = released;
          return "b.x " + b.x + ", z " + b.z + ", a still 2D " + (a.transform.matrix3D == null);
        }]
      ]);

      var p:Sprite = new Sprite();
      table("perspective projection", [
        ["an object without one keeps the output's values", function():* {
          var out:PerspectiveProjection = new PerspectiveProjection();
          out.fieldOfView = 30;
          p.transform.copyPerspectiveProjectionToOutput(out);
          return Math.round(out.fieldOfView);
        }],
        ["set one", function():* {
          var given:PerspectiveProjection = new PerspectiveProjection();
          given.fieldOfView = 70;
          p.transform.perspectiveProjection = given;
          return Math.round(p.transform.perspectiveProjection.fieldOfView);
        }],
        ["changes through the read one reach the object", function():* {
          p.transform.perspectiveProjection.fieldOfView = 40;
          return Math.round(p.transform.perspectiveProjection.fieldOfView);
        }],
        ["null removes it", function():* {
          p.transform.perspectiveProjection = null;
          var out:PerspectiveProjection = new PerspectiveProjection();
          out.fieldOfView = 20;
          p.transform.copyPerspectiveProjectionToOutput(out);
          return Math.round(out.fieldOfView);
        }],
        ["the document has the stage's", function():* { return Math.round(doc.transform.perspectiveProjection.fieldOfView); }],
        ["null output", function():* { p.transform.copyPerspectiveProjectionToOutput(null); return "copied"; }]
      ]);
    }
  }
}
