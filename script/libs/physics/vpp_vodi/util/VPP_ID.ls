// The engine's unique ids, one counter per kind of object: each call answers the counter and then
// counts on, so the first id of a kind is 0 and ids of one kind never repeat within a run. The
// counters are plain 32-bit ints that nothing guards against wrapping.
package vpp_vodi.util {
  public class VPP_ID {
    private static var _Interactor:int = 0;

    public function VPP_ID() {}

    // Shapes, bodies and compounds draw from one counter.
    public static function Interactor():int {
      return _Interactor++;
    }
  }
}
