// The physics library's public dense matrix of Numbers with fixed rows and columns, kept row by row
// in a VPP_MatMN record: entry (row, col) at col + row * cols.
package vodi.geom {
  import vpp_vodi.geom.VPP_MatMN;

  public class MatMN {
    public var vpp_inner:VPP_MatMN = null;

    public function MatMN(rows:int, cols:int) {
      vpp_inner = new VPP_MatMN(rows, cols);
      vpp_inner.outer = this;
    }

    public function get rows():int {
      return vpp_inner.m;
    }

    public function get cols():int {
      return vpp_inner.n;
    }

    public function x(row:int, col:int):Number {
      return vpp_inner.x[col + row * vpp_inner.n];
    }

    public function setx(row:int, col:int, x:Number):Number {
      return vpp_inner.x[col + row * vpp_inner.n] = x;
    }

    // This matrix times `matrix`, its sums from k = 0 up; the inner sizes are not compared.
    public function mul(matrix:MatMN):MatMN {
      var left:VPP_MatMN = vpp_inner;
      var right:VPP_MatMN = matrix.vpp_inner;
      var ret:MatMN = new MatMN(left.m, right.n);
      for (var i:int = 0; i < left.m; i++) {
        for (var j:int = 0; j < right.n; j++) {
          var sum:Number = 0;
          for (var k:int = 0; k < left.n; k++) sum += left.x[k + i * left.n] * right.x[j + k * right.n];
          ret.vpp_inner.x[j + i * right.n] = sum;
        }
      }
      return ret;
    }

    public function transpose():MatMN {
      var m:int = vpp_inner.m;
      var n:int = vpp_inner.n;
      var ret:MatMN = new MatMN(n, m);
      for (var i:int = 0; i < m; i++) {
        for (var j:int = 0; j < n; j++) ret.vpp_inner.x[i + j * m] = vpp_inner.x[j + i * n];
      }
      return ret;
    }

    // "{ 1 2 ; 3 4 }" style: each entry followed by a space, rows after the first led by "; ".
    public function toString():String {
      var text:String = "{ ";
      for (var i:int = 0; i < vpp_inner.m; i++) {
        if (i > 0) text += "; ";
        for (var j:int = 0; j < vpp_inner.n; j++) text += x(i, j) + " ";
      }
      return text + "}";
    }
  }
}
