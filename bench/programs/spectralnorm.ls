// The spectral norm of the infinite matrix A with a(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1),
// by the power method on A transposed times A, cut to N by N. The checksum is the norm.
package {
  public const N:int = 2000;
  public const ROUNDS:int = 10;

  public function a(i:int, j:int):Number {
    return 1 / ((((i + j) * (i + j + 1)) >> 1) + i + 1);
  }

  // out = A v
  public function multiplyA(v:Vector.<Number>, out:Vector.<Number>):void {
    var n:int = v.length;
    for (var i:int = 0; i < n; i++) {
      var sum:Number = 0;
      for (var j:int = 0; j < n; j++) sum += a(i, j) * v[j];
      out[i] = sum;
    }
  }

  // out = A^T v
  public function multiplyATransposed(v:Vector.<Number>, out:Vector.<Number>):void {
    var n:int = v.length;
    for (var i:int = 0; i < n; i++) {
      var sum:Number = 0;
      for (var j:int = 0; j < n; j++) sum += a(j, i) * v[j];
      out[i] = sum;
    }
  }

  public function multiplyATA(v:Vector.<Number>, out:Vector.<Number>, scratch:Vector.<Number>):void {
    multiplyA(v, scratch);
    multiplyATransposed(scratch, out);
  }

  public function benchmark():String {
    var u:Vector.<Number> = new Vector.<Number>(N);
    var v:Vector.<Number> = new Vector.<Number>(N);
    var scratch:Vector.<Number> = new Vector.<Number>(N);
    for (var i:int = 0; i < N; i++) u[i] = 1;
    for (var round:int = 0; round < ROUNDS; round++) {
      multiplyATA(u, v, scratch);
      multiplyATA(v, u, scratch);
    }
    var vBv:Number = 0;
    var vv:Number = 0;
    for (var k:int = 0; k < N; k++) {
      vBv += u[k] * v[k];
      vv += v[k] * v[k];
    }
    return Math.sqrt(vBv / vv).toFixed(9);
  }
}
