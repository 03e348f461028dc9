// The tables level 5 plays by: where each playable stage puts the hero and the rival, the rival's four
// actions, the rival's reactions at frames of the hero's attempts and the bounce sounds of the
// finales.
package pondwick.levels {
  public class Level05Tables {
    // Playable stages: [stage, hero blinks, hero facing, hero x, y, rival facing, rival x, y]; a stage
    // without a rival facing has the rival cleared.
    public static const ARRANGEMENTS:Array = [
      [10, true, -1, 1662, 768, -1, 1457, 779], [20, true, -1, 1042, 768, -1, 1177, 779],
      [30, true, 1, 412, 768, 1, 535, 779], [40, false, -1, 1042, 768], [50, false, 1, 412, 768]];
    // The rival's actions, played on the hero: [handler name, animation, its length, the stage it ends
    // in, sound, pan].
    public static const RIVAL_ACTIONS:Array = [
      ["tPimbelSkokPrava", "s05pimbel_skok_prava", 157, 20, "05klik_zvuky4r", 0],
      ["tPimbelSkokLava", "s05pimbel_skok_lava", 161, 30, "05klik_zvuky4l", 0],
      ["tPimbelHodPrava", "s05pimbel_hod_prava", 266, 40, "05klik_zvuky5r", -3],
      ["tPimbelHodLava", "s05pimbel_hod_lava", 266, 50, "05klik_zvuky5l", 0]];
    // The rival at frames of the hero's attempts, in stages below 40: [hero's animation, frame, rival's
    // animation, x, y, loop; the rival's idle starts at the counter's frame times 0.4].
    public static const RIVAL_REACTIONS:Array = [
      ["s05ch_pokus1", 16, "s05k_pokus1", 960, 540, 0], ["s05ch_pokus2", 20, "s05k_pokus2", 960, 540, 0],
      ["s05ch_pokus2", 36, "s05k_statik", 536, 779, 1], ["s05ch_pokus2_30", 23, "s05k_pokus2_30", 960, 540, 0],
      ["s05ch_pokus2_30", 39, "s05k_statik", 1177, 779, 1]];
    // The second attempt from the left restarts the frog's idle at this frame, in every stage.
    public static const FROG_RESTART:Array = ["s05ch_pokus2_30", 27];
    // The finales with bounce sounds, and the sound at each frame.
    public static const BOUNCING_FINALES:Array = ["s05finale_lava", "s05finale_prava"];
    public static const BOUNCES:Object = {
      47: "05odraz1", 88: "05odraz2", 119: "05odraz3", 157: "05odraz4", 197: "05odraz5", 232: "05odraz1"};

    // The arrangement of a playable stage; null for any other.
    public static function arrangement(stage:int):Array {
      for each (var row:Array in ARRANGEMENTS) {
        if (row[0] == stage) return row;
      }
      return null;
    }
  }
}
