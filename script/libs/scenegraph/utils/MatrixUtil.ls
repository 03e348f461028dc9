// 2D and 3D matrix operations for the scene graph and the renderer: conversion, point transforms
// (3D ones in homogeneous coordinates, left to the caller to divide), matrices built in place by
// prepending, pixel snapping and the projection matrices. Results go to `out` when one is given.
package skylark.utils {
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Vector3D;

  import skylark.errors.AbstractClassError;

  public class MatrixUtil {
    // The identity; convertTo3D writes only the six places of a 2D matrix.
    private static var sRawData:Vector.<Number> = new <Number>[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
    private static var sRawData2:Vector.<Number> = new Vector.<Number>(16, true);
    private static var sPoint3D:Vector3D = new Vector3D();
    private static var sMatrixData:Vector.<Number> = new <Number>[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0];

    public function MatrixUtil() {
      throw new AbstractClassError();
    }

    public static function convertTo3D(matrix:Matrix, out:Matrix3D = null):Matrix3D {
      if (out == null) out = new Matrix3D();
      sRawData[0] = matrix.a;
      sRawData[1] = matrix.b;
      sRawData[4] = matrix.c;
      sRawData[5] = matrix.d;
      sRawData[12] = matrix.tx;
      sRawData[13] = matrix.ty;
      out.copyRawDataFrom(sRawData);
      return out;
    }

    public static function convertTo2D(matrix3D:Matrix3D, out:Matrix = null):Matrix {
      if (out == null) out = new Matrix();
      matrix3D.copyRawDataTo(sRawData2);
      out.a = sRawData2[0];
      out.b = sRawData2[1];
      out.c = sRawData2[4];
      out.d = sRawData2[5];
      out.tx = sRawData2[12];
      out.ty = sRawData2[13];
      return out;
    }

    public static function isIdentity(matrix:Matrix):Boolean {
      return matrix.a == 1.0 && matrix.b == 0.0 && matrix.c == 0.0 && matrix.d == 1.0 && matrix.tx == 0.0 &&
             matrix.ty == 0.0;
    }

    public static function isIdentity3D(matrix:Matrix3D):Boolean {
      matrix.copyRawDataTo(sRawData2);
      for (var i:int = 0; i < 16; ++i) {
        if (sRawData2[i] != (i % 5 == 0 ? 1.0 : 0.0)) return false;
      }
      return true;
    }

    public static function transformPoint(matrix:Matrix, point:Point, out:Point = null):Point {
      return transformCoords(matrix, point.x, point.y, out);
    }

    public static function transformPoint3D(matrix:Matrix3D, point:Vector3D, out:Vector3D = null):Vector3D {
      return transformCoords3D(matrix, point.x, point.y, point.z, out);
    }

    public static function transformCoords(matrix:Matrix, x:Number, y:Number, out:Point = null):Point {
      if (out == null) out = new Point();
      out.x = matrix.a * x + matrix.c * y + matrix.tx;
      out.y = matrix.d * y + matrix.b * x + matrix.ty;
      return out;
    }

    // No division by w.
    public static function transformCoords3D(matrix:Matrix3D, x:Number, y:Number, z:Number,
                                             out:Vector3D = null):Vector3D {
      if (out == null) out = new Vector3D();
      matrix.copyRawDataTo(sRawData2);
      var r:Vector.<Number> = sRawData2;
      out.x = x * r[0] + y * r[4] + z * r[8] + r[12];
      out.y = x * r[1] + y * r[5] + z * r[9] + r[13];
      out.z = x * r[2] + y * r[6] + z * r[10] + r[14];
      out.w = x * r[3] + y * r[7] + z * r[11] + r[15];
      return out;
    }

    // Appends a skew.
    public static function skew(matrix:Matrix, skewX:Number, skewY:Number):void {
      var sinX:Number = Math.sin(skewX), cosX:Number = Math.cos(skewX);
      var sinY:Number = Math.sin(skewY), cosY:Number = Math.cos(skewY);
      matrix.setTo(matrix.a * cosY - matrix.b * sinX, matrix.a * sinY + matrix.b * cosX,
                   matrix.c * cosY - matrix.d * sinX, matrix.c * sinY + matrix.d * cosX,
                   matrix.tx * cosY - matrix.ty * sinX, matrix.tx * sinY + matrix.ty * cosX);
    }

    // The prepend functions put the new transformation first, before the matrix's own, writing the
    // products directly.
    public static function prependMatrix(base:Matrix, prep:Matrix):void {
      base.setTo(base.a * prep.a + base.c * prep.b, base.b * prep.a + base.d * prep.b,
                 base.a * prep.c + base.c * prep.d, base.b * prep.c + base.d * prep.d,
                 base.tx + base.a * prep.tx + base.c * prep.ty, base.ty + base.b * prep.tx + base.d * prep.ty);
    }

    public static function prependTranslation(matrix:Matrix, tx:Number, ty:Number):void {
      matrix.tx += matrix.a * tx + matrix.c * ty;
      matrix.ty += matrix.b * tx + matrix.d * ty;
    }

    public static function prependScale(matrix:Matrix, sx:Number, sy:Number):void {
      matrix.setTo(matrix.a * sx, matrix.b * sx, matrix.c * sy, matrix.d * sy, matrix.tx, matrix.ty);
    }

    public static function prependRotation(matrix:Matrix, angle:Number):void {
      var sin:Number = Math.sin(angle), cos:Number = Math.cos(angle);
      matrix.setTo(matrix.a * cos + matrix.c * sin, matrix.b * cos + matrix.d * sin,
                   matrix.c * cos - matrix.a * sin, matrix.d * cos - matrix.b * sin, matrix.tx, matrix.ty);
    }

    public static function prependSkew(matrix:Matrix, skewX:Number, skewY:Number):void {
      var sinX:Number = Math.sin(skewX), cosX:Number = Math.cos(skewX);
      var sinY:Number = Math.sin(skewY), cosY:Number = Math.cos(skewY);
      matrix.setTo(matrix.a * cosY + matrix.c * sinY, matrix.b * cosY + matrix.d * sinY,
                   matrix.c * cosX - matrix.a * sinX, matrix.d * cosX - matrix.b * sinX, matrix.tx, matrix.ty);
    }

    // The four rows of the matrix (transposed for printing, then back), as "[Matrix3D rawData=...]".
    public static function toString3D(matrix:Matrix3D, transpose:Boolean = true, precision:int = 3):String {
      if (transpose) matrix.transpose();
      matrix.copyRawDataTo(sRawData2);
      if (transpose) matrix.transpose();
      return "[Matrix3D rawData=\n" + formatRawData(sRawData2, 4, 4, precision) + "\n]";
    }

    // Rows (a, c, tx) and (b, d, ty).
    public static function toString(matrix:Matrix, precision:int = 3):String {
      sRawData2[0] = matrix.a;
      sRawData2[1] = matrix.c;
      sRawData2[2] = matrix.tx;
      sRawData2[3] = matrix.b;
      sRawData2[4] = matrix.d;
      sRawData2[5] = matrix.ty;
      return "[Matrix rawData=\n" + formatRawData(sRawData2, 3, 2, precision) + "\n]";
    }

    // Every value right-aligned to the width of the largest magnitude plus a sign.
    private static function formatRawData(data:Vector.<Number>, numCols:int, numRows:int, precision:int,
                                          indent:String = "  "):String {
      var count:int = numCols * numRows;
      var highest:Number = 0;
      for (var i:int = 0; i < count; ++i) {
        var magnitude:Number = Math.abs(data[i]);
        if (magnitude > highest) highest = magnitude;
      }
      var width:int = highest.toFixed(precision).length + 1;
      var text:String = indent;
      for (var row:int = 0; row < numRows; ++row) {
        for (var column:int = 0; column < numCols; ++column) {
          var value:String = data[row * numCols + column].toFixed(precision);
          while (value.length < width) value = " " + value;
          text += value;
          if (column < numCols - 1) text += ", ";
        }
        if (row < numRows - 1) text += "\n" + indent;
      }
      return text;
    }

    // Rounds the translation to whole pixels when the matrix neither scales nor turns by other than
    // a quarter turn.
    public static function snapToPixels(matrix:Matrix, pixelSize:Number):void {
      const E:Number = 0.0001;
      var doSnap:Boolean = false;
      var aSq:Number, bSq:Number, cSq:Number, dSq:Number;
      if (matrix.b + E > 0 && matrix.b - E < 0 && matrix.c + E > 0 && matrix.c - E < 0) {
        aSq = matrix.a * matrix.a;
        dSq = matrix.d * matrix.d;
        doSnap = aSq + E > 1 && aSq - E < 1 && dSq + E > 1 && dSq - E < 1;
      } else if (matrix.a + E > 0 && matrix.a - E < 0 && matrix.d + E > 0 && matrix.d - E < 0) {
        bSq = matrix.b * matrix.b;
        cSq = matrix.c * matrix.c;
        doSnap = bSq + E > 1 && bSq - E < 1 && cSq + E > 1 && cSq - E < 1;
      }
      if (doSnap) {
        matrix.tx = Math.round(matrix.tx / pixelSize) * pixelSize;
        matrix.ty = Math.round(matrix.ty / pixelSize) * pixelSize;
      }
    }

    // The part (x, y, width, height) of the stage plane z = 0, seen from the camera (by default
    // centred, at the distance of a field of view of 1), onto the clip square; depth from 1 to 20
    // focal lengths.
    public static function createPerspectiveProjectionMatrix(x:Number, y:Number, width:Number, height:Number,
                                                             stageWidth:Number = 0, stageHeight:Number = 0,
                                                             cameraPos:Vector3D = null, out:Matrix3D = null):Matrix3D {
      if (out == null) out = new Matrix3D();
      if (stageWidth <= 0) stageWidth = width;
      if (stageHeight <= 0) stageHeight = height;
      if (cameraPos == null) {
        cameraPos = sPoint3D;
        cameraPos.setTo(stageWidth * 0.5, stageHeight * 0.5, stageWidth / Math.tan(0.5) * 0.5);
      }
      const focalLength:Number = Math.abs(cameraPos.z);
      const offsetX:Number = cameraPos.x - stageWidth * 0.5;
      const offsetY:Number = cameraPos.y - stageHeight * 0.5;
      const far:Number = focalLength * 20;
      const near:Number = 1;
      const scaleX:Number = stageWidth / width;
      const scaleY:Number = stageHeight / height;
      sMatrixData[0] = 2 * focalLength / stageWidth;
      sMatrixData[5] = -2 * focalLength / stageHeight;
      sMatrixData[10] = far / (far - near);
      sMatrixData[14] = -far * near / (far - near);
      sMatrixData[11] = 1;
      sMatrixData[0] *= scaleX;
      sMatrixData[5] *= scaleY;
      sMatrixData[8] = scaleX - 1 - 2 * scaleX * (x - offsetX) / stageWidth;
      sMatrixData[9] = -scaleY + 1 + 2 * scaleY * (y - offsetY) / stageHeight;
      out.copyRawDataFrom(sMatrixData);
      out.prependTranslation(-stageWidth * 0.5 - offsetX, -stageHeight * 0.5 - offsetY, focalLength);
      return out;
    }

    // The rectangle onto the clip square from -1 to 1, y pointing down on screen.
    public static function createOrthographicProjectionMatrix(x:Number, y:Number, width:Number, height:Number,
                                                              out:Matrix = null):Matrix {
      if (out == null) out = new Matrix();
      out.setTo(2.0 / width, 0, 0, -2.0 / height, -(2 * x + width) / width, (2 * y + height) / height);
      return out;
    }
  }
}
