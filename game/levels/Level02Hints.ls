// Level 2's hints: the clip, its length, facing, place and sound of each stage, in the resting stages
// by where the rival stands. A row whose x is null places the hint at the hero.
package pondwick.levels {
  public class Level02Hints {
    // The rival counts as at the right tree beyond this x, as away from the left one from this x on.
    public static const RIGHT_POST:int = 1200;
    public static const LEFT_POST:int = 750;

    // [clip, "playf" length, facing, x, y, sound].
    private static const TREE:Array = ["s02napoveda1", 85, 1, 1095, 790, "02napoveda1"];
    private static const TREE_LEFT:Array = ["s02napoveda1", 85, -1, 825, 790, "02napoveda1"];
    private static const GO_LEFT:Array = ["s02napoveda3L", 85, 1, 400, 840, "02napoveda3"];
    private static const GO_RIGHT:Array = ["s02napoveda3R", 85, 1, 1440, 840, "02napoveda3"];
    private static const RIVAL_RIGHT:Array = ["s02napoveda2R", 109, 1, null, 840, "02napoveda2"];
    private static const RIVAL_LEFT:Array = ["s02napoveda2L", 109, 1, null, 840, "02napoveda2"];

    // The hint of a stage with the rival at `rivalX`; null for a stage without one.
    public static function rowFor(stage:int, rivalX:Number):Array {
      if (stage == 10 || stage == 42) return TREE;
      if (stage == 52) return TREE_LEFT;
      if (stage == 40 || stage == 60) return rivalX > RIGHT_POST ? RIVAL_RIGHT : GO_LEFT;
      if (stage == 50 || stage == 70) return rivalX < LEFT_POST ? RIVAL_LEFT : GO_RIGHT;
      return null;
    }
  }
}
