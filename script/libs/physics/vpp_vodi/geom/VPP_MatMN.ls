// The engine's record of a dense m-by-n matrix: entry (i, j) at i n + j of the fixed-length `x`.
package vpp_vodi.geom {
  import vodi.geom.MatMN;

  public class VPP_MatMN {
    public var m:int;
    public var n:int;
    public var x:Vector.<Number>;
    public var outer:MatMN = null;

    public function VPP_MatMN(m:int, n:int) {
      this.m = m;
      this.n = n;
      x = new Vector.<Number>(m * n, true);
    }
  }
}
