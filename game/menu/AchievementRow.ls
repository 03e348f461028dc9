// What the achievements window shows for the saved achievements: one medal per place ("ach<N>" when
// gained, "achc<N>" when not) in a row across the design area, the timelines that start the tree
// animations above them (they count the gained ones from the left, they do not name them), the jingle
// of that count and the achievements to report to the platform again.
package pondwick.core {
  import pondwick.core.PondwickSaveData;

  public class AchievementRow {
    public static const PLACES:int = 7;
    public static const FIRST_X:int = 360;
    public static const PLACE_STEP:int = 200;
    public static const START_Y:int = 400;
    // Where the medals settle when they pop in.
    public static const REST_Y:int = 260;
    public static const NONE_TIMELINE:String = "s33_achi00";
    // The jingle by count: index = count, the last one for five and more.
    public static const SOUNDS:Array = ["00achievement00", "00achievement01", "00achievement02", "00achievement03",
                                        "00achievement04", "00achievement05_dalsi"];

    public var gained:Vector.<Boolean> = new Vector.<Boolean>();
    public var count:int = 0;

    // valueOf(key:String):* reads the save model's "ach" section (by default PondwickSaveData's); an
    // achievement is gained when its value equals 1, so the text "1" of a save file counts. With
    // `everyGained` (an edition that grants them all) each counts as gained.
    public function AchievementRow(valueOf:Function = null, everyGained:Boolean = false) {
      var read:Function = valueOf != null ? valueOf : savedValue;
      for (var place:int = 1; place <= PLACES; ++place) {
        var isGained:Boolean = everyGained || read(key(place)) == 1;
        gained.push(isGained);
        if (isGained) ++count;
      }
    }

    public static function savedValue(name:String):* { return PondwickSaveData.instance.getData("ach", name); }

    public static function key(place:int):String { return "ach" + place; }

    public static function placeX(place:int):int { return FIRST_X + PLACE_STEP * (place - 1); }

    // The medal picture shown at a place (1 to 7).
    public function medal(place:int):String { return gained[place - 1] ? key(place) : "achc" + place; }

    // The timeline animation `achi<place>` changes to, or null when it keeps its own: with nothing gained
    // only the first plays the empty row, else the first `count` play their places.
    public function timeline(place:int):String {
      if (count == 0) return place == 1 ? NONE_TIMELINE : null;
      return place <= count ? "s33_achi0" + place : null;
    }

    public function get sound():String { return SOUNDS[Math.min(count, SOUNDS.length - 1)]; }

    // The gained achievements' keys, reported again at every opening.
    public function reported():Array {
      var keys:Array = [];
      for (var place:int = 1; place <= PLACES; ++place) if (gained[place - 1]) keys.push(key(place));
      return keys;
    }
  }
}
