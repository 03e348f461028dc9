// The snore of level 1's sleeping hero at each breath, chosen by the object last set going: its tree
// must be far enough through its clip (progress above a threshold), else the hero snores his own.
// Halves pick by a draw r of at most 0.5; quarters by r above 0.75, 0.5, 0.25 and the rest.
package pondwick.levels {
  public class Level01Snores {
    private static const OWN:Array = [["01chrapani3", 0], ["01chrapani2", 0.1]];
    private static const BIRD:Array = [["01ptak_vlevo_chrap1", 0], ["01ptak_vlevo_chrap2", 0], ["01ptak_vlevo_chrap3", 0],
                                       ["01ptak_vlevo_chrap4", 0]];
    // By the object: the tree whose progress counts (null: none), the threshold, the sounds.
    private static const BY_OBJECT:Array = [
      [null, 0, OWN],
      ["repro", 0.59, [["01repro_chrap1", 0], ["01repro_chrap2", 0], ["01repro_chrap3", 0], ["01repro_chrap4", 0]]],
      ["hlen", 0.59, [["01hlen_chrap2", 0], ["01hlen_chrap", 0.1]]],
      [null, 0, [["01repro_chrap1", 0], ["01hlen_chrap", 0.1]]],
      ["ptak1", 0.29, BIRD],
      ["ptak2", 0.29, BIRD]];

    // The sound and its delay in seconds, or null for an object without snores. `progress` gives a
    // tree's progress by its name.
    public static function choose(stateChrapani:int, r:Number, progress:Function):Array {
      if (stateChrapani < 0 || stateChrapani >= BY_OBJECT.length) return null;
      var row:Array = BY_OBJECT[stateChrapani];
      var sounds:Array = row[0] == null || progress(row[0]) > row[1] ? row[2] : OWN;
      if (sounds.length == 2) return sounds[r <= 0.5 ? 0 : 1];
      return sounds[r > 0.75 ? 0 : r > 0.5 ? 1 : r > 0.25 ? 2 : 3];
    }
  }
}
