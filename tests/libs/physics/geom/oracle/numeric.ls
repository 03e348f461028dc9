// Prints seeded inputs and what the library computes from them, one case a line, for
// check_numeric.py to recompute with numpy: the fast reciprocal square root over the 32-bit float
// range, and the affine and dense matrices' products, inverses, transposes, orthogonalisation,
// transforms and display-matrix conversion. Numbers print in the text that reads back exactly.
package {
  import lumio.geom.Matrix;

  import vodi.geom.Mat23;
  import vodi.geom.MatMN;
  import vodi.geom.Vec2;
  import vpp_vodi.geom.VPP_FastSqrt;

  public class numeric {
    private static var seed:uint = 12345;

    // A linear congruential generator, so that the inputs are the same on every run.
    private static function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private static function entry():Number {
      return uniform() * 20 - 10;
    }

    private static function mat23():Mat23 {
      return new Mat23(entry(), entry(), entry(), entry(), entry(), entry());
    }

    private static function entries(m:Mat23):String {
      return [m.a, m.b, m.c, m.d, m.tx, m.ty].join(" ");
    }

    public function numeric() {
      for (var i:int = 0; i < 100000; i++) {
        // A mantissa in [1, 2) and an exponent over the normal float range.
        var a:Number = (1 + uniform()) * Math.pow(2, Math.floor(uniform() * 253) - 126);
        trace("isqrt", a, VPP_FastSqrt.fastInvSqrt(a));
      }
      // The float range's edges: zero, steps of the least float with their ties (2^-150 rounds to 0,
      // 3 * 2^-150 up to 2 steps), a double below every float, the least normal float and the tie
      // below it, mantissa ties at 1 (to even, down and up), the largest float, the least magnitude
      // rounding to infinity and the double just below it, infinity, and negative values; ties at
      // 1.5 (down to even and up to even), mantissas rounding up to 2 (past and at the tie), and
      // both sides of 2^-125 and 2^127.
      for each (var edge:Number in [0, 7.006492321624085e-46, 2.1019476964872256e-45, 1.401298464324817e-45, 5e-324, 1e-40,
                                    1.1754942807573643e-38, 1.1754943508222875e-38, 1.0000000596046448, 1.0000001788139343,
                                    3.4028234663852886e38, 3.4028235677973366e38, 3.4028235677973362e38, 1e39, 1e300,
                                    Number.POSITIVE_INFINITY, -4, -1e-40, -3e38, 1.5000000596046448, 1.5000001788139343,
                                    1.9999999701976776, 1.9999999403953552, 2.3509887016445748e-38, 2.350988701644575e-38,
                                    1.7014118346046921e+38, 1.7014118346046923e+38]) {
        trace("isqrt", edge, VPP_FastSqrt.fastInvSqrt(edge));
      }
      // At every power of two from 2^-150 to 2^128: the power, the ties just above it (down to even,
      // up to even) and the tie just below twice it (a carry to the next exponent), so that each
      // exponent's own steps meet the rounding.
      var power:Number = 1;
      for (var halving:int = 0; halving < 150; halving++) power *= 0.5;
      for (var exponent:int = -150; exponent <= 128; exponent++) {
        for each (var scale:Number in [1, 1.000000059604644775390625, 1.000000178813934326171875, 1.999999940395355224609375]) {
          trace("isqrt", power * scale, VPP_FastSqrt.fastInvSqrt(power * scale));
        }
        power *= 2;
      }
      for (var k:int = 0; k < 200; k++) {
        var m:Mat23 = mat23();
        var n:Mat23 = mat23();
        var p:Vec2 = Vec2.get(entry(), entry());
        trace("mat23", entries(m), "|", entries(n), "|", p.x, p.y, "|", entries(m.concat(n)), "|", entries(m.inverse()),
              "|", entries(m.transpose()), "|", m.transform(p).x, m.transform(p).y, m.transform(p, true).x,
              m.transform(p, true).y, "|", m.inverseTransform(p).x, m.inverseTransform(p).y, "|",
              entries(m.copy().orthogonalise()), "|", entries(m.copy().equiorthogonalise()));
        var display:Matrix = m.toMatrix();
        trace("matrix", entries(m), "|", display.a, display.b, display.c, display.d, display.tx, display.ty, "|",
              entries(Mat23.fromMatrix(new Matrix(1.5, -2, 3.25, 4, 5, 6))));
      }
      for (var d:int = 0; d < 50; d++) {
        var rows:int = 1 + int(uniform() * 5);
        var inner:int = 1 + int(uniform() * 5);
        var cols:int = 1 + int(uniform() * 5);
        var left:MatMN = dense(rows, inner);
        var right:MatMN = dense(inner, cols);
        trace("matmn", rows, inner, cols, "|", values(left), "|", values(right), "|", values(left.mul(right)), "|",
              values(left.transpose()));
      }
      // Values whose float bits are neither positive nor normal: seeded negatives over the whole
      // range (whose estimates wrap to negative, subnormal, infinite and NaN bits), seeded subnormals
      // of both signs, negative zero (its sign written out, as a number prints none) and NaN.
      for (var q:int = 0; q < 2000; q++) {
        var negative:Number = -(1 + uniform()) * Math.pow(2, Math.floor(uniform() * 280) - 152);
        var subnormal:Number = (uniform() < 0.5 ? -1 : 1) * uniform() * 1.1754943508222875e-38;
        trace("isqrt", negative, VPP_FastSqrt.fastInvSqrt(negative));
        trace("isqrt", subnormal, VPP_FastSqrt.fastInvSqrt(subnormal));
      }
      trace("isqrt", "-0", VPP_FastSqrt.fastInvSqrt(-0));
      trace("isqrt", NaN, VPP_FastSqrt.fastInvSqrt(NaN));
    }

    private static function dense(rows:int, cols:int):MatMN {
      var m:MatMN = new MatMN(rows, cols);
      for (var i:int = 0; i < rows; i++) for (var j:int = 0; j < cols; j++) m.setx(i, j, entry());
      return m;
    }

    private static function values(m:MatMN):String {
      var text:Array = [];
      for (var i:int = 0; i < m.rows; i++) for (var j:int = 0; j < m.cols; j++) text.push(m.x(i, j));
      return text.join(" ");
    }
  }
}
new numeric();
