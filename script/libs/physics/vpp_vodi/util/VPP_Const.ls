// The engine's finite stand-ins for the infinities, written wherever an unbounded limit or the start
// of a maximum or minimum search is needed: they compare and add like any finite number, so no
// infinity or NaN comes out of a bound. FMAX starts the minimum searches of the collision, sweep and
// distance code.
package vpp_vodi.util {
  public class VPP_Const {
    public static const FMAX:Number = 1e100;

    public function VPP_Const() {}

    public static function POSINF():Number {
      return 1.79e308;
    }

    public static function NEGINF():Number {
      return -1.79e308;
    }
  }
}
