// The saved state of level 4: each field of the scene kept in the save model's "cur" section under
// its own name, with the value a first visit gives it, in the order the defaults are written; and the
// achievement section's keys, the third talk to the pool and the level's achievement.
package pondwick.levels {
  public class Level04State {
    // [key, default]; every key but "sceneState" is read into its field. The three hint counters are
    // read only: the level never writes them back.
    public static const FIELDS:Array = [
      ["sceneState", 0], ["bazenakKomunikace", 1], ["bazenakVylezeni", 1], ["bazenakSeskoceni", 1],
      ["pimbelKomunikace", 1], ["pimbelSkok", 1], ["chlupTahani", 1], ["ceduleTahani", 0], ["cedulePlacnuti", 1],
      ["ceduleSkoceni", 1], ["stanBclicked", 0], ["stanCclicked", 0], ["stanBceduleClicked", 0],
      ["stanCceduleClicked", 0], ["stanNe", 1], ["napovedaCounter", 1], ["napoveda40Counter", 4],
      ["napoveda20Counter", 7]];
    public static const TALKS_KEY:String = "04komunikace";
    public static const ACHIEVEMENT:String = "ach2";
  }
}
