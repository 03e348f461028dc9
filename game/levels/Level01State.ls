// The saved state of level 1: each state field of the scene with its key in the save model's "cur"
// section (the field's name), the value a first visit gives it, and whether the play stage writes it
// back; and the achievement section's item keys, one per object of the room, and the level's
// achievement.
package pondwick.levels {
  public class Level01State {
    // [key, default, written by the play stage]; every key but "stateScene" is read into its field.
    public static const FIELDS:Array = [
      ["stateScene", -1, true], ["stateHlen", 1, true], ["stateTelevize", 1, true], ["stateSlon", 0, true],
      ["statePtak1", 1, true], ["statePapuce1", 0, true], ["statePtak2", 1, true], ["statePapuce2", 0, true],
      ["stateVodnik", 0, true], ["statePondwick", 0, true], ["stateRepro", 0, true], ["statePapuceRepro", 0, true],
      ["stateTrpaslik", 0, true], ["stateObraz", 0, true], ["stateChrapani", 0, true], ["stateKlobouk", 0, false],
      ["stateNapovedaCedule", 0, true]];
    public static const ITEM_KEYS:Array = [
      "01slon", "01tv", "01budik", "01ptak1", "01ptak2", "01vodnik", "01hlen", "01zasuvka", "01repro1", "01repro2",
      "01repro3", "01trpaslik", "01obraz1", "01obraz2", "01obraz3", "01obraz4"];
    public static const ACHIEVEMENT:String = "ach1";
    // More tried objects than this earn the achievement.
    public static const ITEMS_BEFORE_ACHIEVEMENT:int = 12;
  }
}
