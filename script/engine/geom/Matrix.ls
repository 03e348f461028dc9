// A 2D affine transform: (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty). Written wholly in script
// as plain double arithmetic on the six fields; the 2D GPU framework builds and multiplies these for
// every display object every frame, so nothing allocates except a method that returns a new object.
package lumio.geom {
  public class Matrix {
    public var a:Number;
    public var b:Number;
    public var c:Number;
    public var d:Number;
    public var tx:Number;
    public var ty:Number;

    public function Matrix(a:Number = 1, b:Number = 0, c:Number = 0, d:Number = 1, tx:Number = 0, ty:Number = 0) {
      this.a = a;
      this.b = b;
      this.c = c;
      this.d = d;
      this.tx = tx;
      this.ty = ty;
    }

    public function clone():Matrix { return new Matrix(a, b, c, d, tx, ty); }

    // This matrix followed by m. Without cross terms on either side the cross terms stay exactly 0;
    // otherwise the added 0 turns a negative zero into a positive one.
    public function concat(m:Matrix):void {
      var ma:Number = m.a;
      var mb:Number = m.b;
      var mc:Number = m.c;
      var md:Number = m.d;
      var oldTx:Number = tx;
      if (b != 0 || c != 0 || mb != 0 || mc != 0) {
        var oldA:Number = a;
        var oldB:Number = b;
        var oldC:Number = c;
        var oldD:Number = d;
        a = oldA * ma + oldB * mc;
        b = (mb * oldA + oldB * md) + 0;
        c = (oldC * ma + mc * oldD) + 0;
        d = oldD * md + oldC * mb;
        tx = (ma * oldTx + m.tx) + mc * ty;
        ty = (md * ty + m.ty) + mb * oldTx;
      } else {
        a = a * ma;
        b = 0;
        c = 0;
        d = d * md;
        tx = ma * oldTx + m.tx;
        ty = md * ty + m.ty;
      }
    }

    // A scale-only matrix inverts each scale (a zero scale gives an infinite element); otherwise a
    // singular matrix becomes the identity.
    public function invert():void {
      if (b == 0 && c == 0) {
        a = 1 / a;
        d = 1 / d;
        tx = -(a * tx);
        ty = -(d * ty);
        return;
      }
      var det:Number = a * d - b * c;
      if (det == 0) {
        identity();
        return;
      }
      var k:Number = 1 / det;
      var newA:Number = d * k;
      var newB:Number = -(b * k);
      var newC:Number = -(c * k);
      var newD:Number = a * k;
      var newTx:Number = -(newA * tx + newC * ty);
      var newTy:Number = -(newD * ty - b * k * tx);
      a = newA;
      b = newB;
      c = newC;
      d = newD;
      tx = newTx;
      ty = newTy;
    }

    public function identity():void {
      a = 1;
      b = 0;
      c = 0;
      d = 1;
      tx = 0;
      ty = 0;
    }

    public function createBox(scaleX:Number, scaleY:Number, rotation:Number = 0, tx:Number = 0, ty:Number = 0):void {
      var cs:Number = Math.cos(rotation);
      var sn:Number = Math.sin(rotation);
      a = cs * scaleX;
      b = sn * scaleY;
      c = -(sn * scaleX);
      d = cs * scaleY;
      this.tx = tx;
      this.ty = ty;
    }

    // Maps the gradient square of 1638.4 units (32768 twips) onto the box.
    public function createGradientBox(width:Number, height:Number, rotation:Number = 0, tx:Number = 0,
                                      ty:Number = 0):void {
      createBox(width / 1638.4, height / 1638.4, rotation, width * 0.5 + tx, height * 0.5 + ty);
    }

    // This matrix followed by a rotation.
    public function rotate(angle:Number):void {
      var cs:Number = Math.cos(angle);
      var sn:Number = Math.sin(angle);
      var oldA:Number = a;
      var oldC:Number = c;
      var oldTx:Number = tx;
      a = cs * oldA - sn * b;
      b = sn * oldA + cs * b;
      c = cs * oldC - sn * d;
      d = sn * oldC + cs * d;
      tx = cs * oldTx - sn * ty;
      ty = sn * oldTx + cs * ty;
    }

    public function translate(dx:Number, dy:Number):void {
      tx += dx;
      ty += dy;
    }

    public function scale(sx:Number, sy:Number):void {
      a *= sx;
      b *= sy;
      c *= sx;
      d *= sy;
      tx *= sx;
      ty *= sy;
    }

    public function transformPoint(point:Point):Point {
      return new Point(tx + (a * point.x + c * point.y), ty + (d * point.y + b * point.x));
    }

    public function transformPointToOutput(point:Point, output:Point):Point {
      if (!output) return transformPoint(point);
      var px:Number = point.x;
      var py:Number = point.y;
      output.x = tx + (a * px + c * py);
      output.y = ty + (d * py + b * px);
      return output;
    }

    public function deltaTransformPoint(point:Point):Point {
      return new Point(a * point.x + c * point.y, d * point.y + b * point.x);
    }

    public function deltaTransformPointToOutput(point:Point, output:Point):Point {
      if (!output) return deltaTransformPoint(point);
      var px:Number = point.x;
      var py:Number = point.y;
      output.x = a * px + c * py;
      output.y = d * py + b * px;
      return output;
    }

    public function toString():String {
      return "(a=" + a + ", b=" + b + ", c=" + c + ", d=" + d + ", tx=" + tx + ", ty=" + ty + ")";
    }

    public function copyFrom(sourceMatrix:Matrix):void {
      a = sourceMatrix.a;
      b = sourceMatrix.b;
      c = sourceMatrix.c;
      d = sourceMatrix.d;
      tx = sourceMatrix.tx;
      ty = sourceMatrix.ty;
    }

    public function setTo(aa:Number, ba:Number, ca:Number, da:Number, txa:Number, tya:Number):void {
      a = aa;
      b = ba;
      c = ca;
      d = da;
      tx = txa;
      ty = tya;
    }

    // Row 2 is (0, 0, 1); v.w is never touched; other rows change nothing.
    public function copyRowTo(row:uint, vector3D:Vector3D):void {
      switch (row) {
        case 0:
          vector3D.x = a;
          vector3D.y = c;
          vector3D.z = tx;
          break;
        case 1:
          vector3D.x = b;
          vector3D.y = d;
          vector3D.z = ty;
          break;
        case 2:
          vector3D.x = 0;
          vector3D.y = 0;
          vector3D.z = 1;
          break;
      }
    }

    public function copyColumnTo(column:uint, vector3D:Vector3D):void {
      switch (column) {
        case 0:
          vector3D.x = a;
          vector3D.y = b;
          vector3D.z = 0;
          break;
        case 1:
          vector3D.x = c;
          vector3D.y = d;
          vector3D.z = 0;
          break;
        case 2:
          vector3D.x = tx;
          vector3D.y = ty;
          vector3D.z = 1;
          break;
      }
    }

    // Only rows 0 and 1 are stored.
    public function copyRowFrom(row:uint, vector3D:Vector3D):void {
      switch (row) {
        case 0:
          a = vector3D.x;
          c = vector3D.y;
          tx = vector3D.z;
          break;
        case 1:
          b = vector3D.x;
          d = vector3D.y;
          ty = vector3D.z;
          break;
      }
    }

    public function copyColumnFrom(column:uint, vector3D:Vector3D):void {
      switch (column) {
        case 0:
          a = vector3D.x;
          b = vector3D.y;
          break;
        case 1:
          c = vector3D.x;
          d = vector3D.y;
          break;
        case 2:
          tx = vector3D.x;
          ty = vector3D.y;
          break;
      }
    }
  }
}
