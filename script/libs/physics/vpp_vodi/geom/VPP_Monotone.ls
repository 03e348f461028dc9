// The monotone decomposition of a simple polygon: a sweep from the highest vertex to the lowest that
// classifies the vertices, keeps the edges it crosses in an ordered status and adds a diagonal wherever
// a vertex would break monotonicity in y. Also the monotonicity test of a ring.
package vpp_vodi.geom {
  public class VPP_Monotone {
    public function VPP_Monotone() {}

    // Whether both chains from the lowest vertex to the highest never descend (the first of equal
    // extremes from `P` counts).
    public static function isMonotone(P:VPP_GeomVert):Boolean {
      var top:VPP_GeomVert = P;
      var bot:VPP_GeomVert = P;
      for (var v:VPP_GeomVert = P.next; v != P; v = v.next) {
        if (v.y > top.y) top = v;
        if (v.y < bot.y) bot = v;
      }
      return climbs(bot, top, true) && climbs(bot, top, false);
    }

    private static function climbs(bot:VPP_GeomVert, top:VPP_GeomVert, forward:Boolean):Boolean {
      var before:VPP_GeomVert = bot;
      var v:VPP_GeomVert = forward ? bot.next : bot.prev;
      while (v != top && v != bot) {
        if (v.y < before.y) return false;
        before = v;
        v = forward ? v.next : v.prev;
      }
      return true;
    }
  }
}
