// What each saved stage of level 4 shows: the standing animations of the rival, the pool and the sign,
// the hero's place and pose, the hitboxes switched on and off, and the hints the hero acts out.
package pondwick.levels {
  public class Level04Stages {
    // The hitboxes in the order they are added and hit-tested:
    // [name, type, x, y, w, h, active at creation, cursor].
    public static const HITBOXES:Array = [
      ["bazenak", "circle", 710, 570, 700, 700, true, "kr"], ["pimbel", "circle", 1180, 870, 200, 200, true, "kr"],
      ["chlup", "square", 740, 170, 140, 240, false, "kr"], ["seskoceni", "circle", 1330, 850, 200, 200, false, "kn"],
      ["cedule", "square", 1530, 750, 200, 400, true, "kr"], ["dira", "square", 1510, 930, 220, 120, false, "kr"],
      ["cedule_baz", "square", 1220, 510, 380, 180, false, "kr"], ["stanB", "circle", 180, 850, 250, 250, false, "kn"],
      ["stanC", "circle", 1730, 850, 250, 250, false, "kn"]];

    // A standing animation: [timeline, restarted when already current, scale, facing, x, y, playing, loop].
    private static const RIVAL:Array = ["s04_pimbel_stoj", true, 1.2, -1, 1182, 916, 1, 0];
    private static const RIVAL_UP:Array = ["s04_pimbel_stoj_nahoru", true, 1.2, -1, 1182, 916, 1, 0];
    private static const POOL:Array = ["s04_bpostavani", true, 1, 1, 716, 914, 1, 1];
    private static const POOL_UP:Array = ["s04_bpostavani2", true, 1, 1, 716, 914, 1, 1];
    private static const POOL_SIGN:Array = ["s04_bcedule", true, 1, 1, 716, 914, 1, 1];
    private static const SIGN:Array = ["s04_cedule_statik", true, 1, 1, 1512, 915, 0, 0];
    private static const SIGN_DUG_OUT:Array = ["s04_cedule_vyhrabana", true, 1.2, 1, 1336, 910, 0, 0];
    private static const HOLE:Array = ["s04_cedule_dira", true, 1, 1, 1514, 922, 0, 0];
    // A pool already at rest keeps running.
    private static const POOL_KEPT:Array = ["s04_bpostavani", false, 1, 1, 716, 914, 1, 1];

    // By stage: [rival, pool, sign, the sign's progress it records (-1: none), the flags of the
    // hitboxes in their order (1 on, 0 off, -1 left as it was)].
    public static const STAGES:Object = {
      10: [RIVAL, POOL_KEPT, SIGN, -1, [1, 1, 0, 0, 1, -1, 0, 1, 1]],
      20: [RIVAL_UP, POOL_UP, SIGN, -1, [1, 1, 1, 1, 1, -1, 0, 0, 0]],
      30: [RIVAL, POOL, SIGN_DUG_OUT, 2, [1, 1, 0, 0, 1, 0, 0, 1, 1]],
      40: [RIVAL, POOL_KEPT, HOLE, 3, [1, 1, 0, 0, 0, 1, 0, 1, 1]],
      50: [RIVAL, POOL_SIGN, HOLE, 4, [1, 1, 0, 0, 0, 0, 1, 1, 1]],
      60: [RIVAL, POOL_SIGN, HOLE, 4, [1, 0, 1, 1, 0, 0, 1, 0, 0]],
      70: [["s04_pimbel_stoj_nahoru", true, 1.2, -1, 1181, 916, 1, 0], POOL_UP, SIGN_DUG_OUT, -1,
           [1, 1, 1, 1, 1, -1, 0, 0, 0]]};

    // The hero by stage: [timeline, restarted, x, y, facing, rotation, with the idle routine].
    private static const ON_GROUND:Array = ["stoj", false, 1331, 910, -1, 0, true];
    private static const ON_POOL:Array = ["stoj_bezstinu", false, 903, 279, -1, 0.4276, false];
    public static const HERO:Object = {
      10: ON_GROUND, 20: ON_POOL, 30: ON_GROUND, 40: ["s04_pondo_cedule", true, 1332, 910, 1, 0, false], 50: ON_GROUND,
      60: ["stoj_bezstinu", false, 903.5, 267.5, -1, 0.4276, false], 70: ON_POOL};

    // The hints by stage: [the counter field (null: one hint), its first value, the value it wraps at];
    // a counted hint is "s04napoveda" followed by the counter.
    private static const ON_GROUND_HINTS:Array = ["napovedaCounter", 1, 4];
    private static const ON_POOL_HINTS:Array = ["napoveda20Counter", 7, 9];
    public static const HINTS:Object = {
      10: ON_GROUND_HINTS, 30: ON_GROUND_HINTS, 40: ["napoveda40Counter", 4, 7], 20: ON_POOL_HINTS, 70: ON_POOL_HINTS,
      50: [null, 10, 0], 60: [null, 9, 0]};
    public static const HINT_PREFIX:String = "s04napoveda";
  }
}
