// The achievements window's content for 0 to 7 gained: the medal of each place, the timelines the
// row's animations change to (counting from the left), the jingle and the achievements reported again;
// saved values as the save file gives them back ("1" as text counts, 0 and the missing "nd" do not), the
// edition that grants every achievement, and texture names of the achievement atlas (shared bases,
// names outside the tables and those of Object's prototype).
package {
  import lumio.display.Sprite;
  import pondwick.core.AchievementRow;
  import pondwick.core.MenuPictures;
  import pondwick.core.PondwickSaveData;

  public class achievements_window extends Sprite {
    public function achievements_window() {
      gainedRows();
      fromTheSave();
      textures();
    }

    private static function describe(label:String, row:AchievementRow):void {
      var medals:Array = [];
      var timelines:Array = [];
      for (var place:int = 1; place <= AchievementRow.PLACES; ++place) {
        medals.push(row.medal(place) + "@" + AchievementRow.placeX(place));
        timelines.push(row.timeline(place) == null ? "-" : row.timeline(place));
      }
      trace(label + ": count", row.count, "sound", row.sound, "reported", row.reported().join(","));
      trace("  medals", medals.join(" "));
      trace("  timelines", timelines.join(" "));
    }

    private function gainedRows():void {
      // Gained places of each case.
      var cases:Array = [[], [5], [1, 2], [2, 4, 6], [1, 2, 3, 7], [1, 3, 5, 6, 7], [1, 2, 3, 4, 5, 6],
                         [1, 2, 3, 4, 5, 6, 7]];
      for each (var gained:Array in cases) {
        var values:Object = {};
        for each (var place:int in gained) values["ach" + place] = 1;
        describe("gained [" + gained.join(" ") + "]",
                 new AchievementRow(function(key:String):* { return key in values ? values[key] : 0; }));
      }
    }

    private function fromTheSave():void {
      var saves:PondwickSaveData = PondwickSaveData.instance;
      saves.createDefaults();
      saves.setData("ach", "ach2", "1");
      saves.setData("ach", "ach3", "0");
      saves.setData("ach", "ach4", 2);
      saves.setData("ach", "ach6", true);
      delete saves.achievementData["ach7"];
      describe("saved", new AchievementRow());
      describe("every one granted", new AchievementRow(null, true));
    }

    private function textures():void {
      var names:Array = [];
      for each (var name:String in ["black3", "aba", "cry2", "ach5", "achc7", "col", "lor", "ffor", "ls", "kf",
                                    "gpSignIn_up", "okno_marrowby_service", "z4r", "", "nothing", "toString",
                                    "constructor", "hasOwnProperty", "cs1r", "black"]) {
        names.push(name + "=" + MenuPictures.achievementTexture(name));
      }
      trace("textures:", names.join(" "));
    }
  }
}
