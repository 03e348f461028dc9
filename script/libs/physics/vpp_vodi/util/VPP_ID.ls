// The engine's unique ids, one counter per kind of object: each call answers the counter and then
// counts on, so the first id of a kind is 0 and ids of one kind never repeat within a run. The
// counters are plain 32-bit ints that nothing guards against wrapping.
package vpp_vodi.util {
  public class VPP_ID {
    private static var _Interactor:int = 0;
    private static var _CbType:int = 0;
    private static var _CbSet:int = 0;
    private static var _Constraint:int = 0;
    private static var _Listener:int = 0;

    public function VPP_ID() {}

    // Shapes, bodies and compounds draw from one counter.
    public static function Interactor():int {
      return _Interactor++;
    }

    // Callback types: their ids order every type list.
    public static function CbType():int {
      return _CbType++;
    }

    // Drawn once per constructed callback-type set; a pooled set keeps its id.
    public static function CbSet():int {
      return _CbSet++;
    }

    public static function Constraint():int {
      return _Constraint++;
    }

    // Listeners: among equal precedences the later one comes first.
    public static function Listener():int {
      return _Listener++;
    }
  }
}
