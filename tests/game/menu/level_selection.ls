// The level selection's model: the tiles of a fresh save and of one with levels 1 to 5 unlocked (the
// save's "1" as text counts), the strip's zig-zag places and five-picture cycle, steps round both ends
// with their sounds, the arrows' states at the list's edges and across the missing level 27, tile
// choices, and the keys of the strip.
package {
  import lumio.display.Sprite;
  import pondwick.core.LevelSelectionModel;
  import pondwick.core.PondwickSaveData;
  import testsupport.show;

  public class level_selection extends Sprite {
    public function level_selection() {
      freshSave();
      firstFiveUnlocked();
      stepsAndSounds();
      acrossTheGap();
      choices();
      keys();
    }

    private static function unlockedUpTo(last:int):Function {
      return function(level:int):Boolean { return level <= last; };
    }

    // Which tiles react, as "level:key" for the active ones and a count of the inactive ones.
    private static function tileSummary(model:LevelSelectionModel):String {
      var active:Array = [];
      var inactive:int = 0;
      for each (var tile:Object in model.tiles()) {
        if (tile.active) active.push(tile.hitbox + "=" + tile.key + "/" + tile.texture);
        else ++inactive;
      }
      return "active " + active.join(" ") + "; inactive " + inactive;
    }

    private function freshSave():void {
      PondwickSaveData.instance.createDefaults();
      var model:LevelSelectionModel = new LevelSelectionModel();
      model.open(0);
      trace("fresh save:", tileSummary(model), "prev", model.prevState, "next", model.nextState,
            "level", model.currentLevel, "loadWindowId", model.loadWindowId);
      var locked:Object = model.tile(1);
      trace("locked tile:", locked.key, locked.texture, locked.highlightKey, locked.highlightTexture, locked.active);
    }

    private function firstFiveUnlocked():void {
      var saves:PondwickSaveData = PondwickSaveData.instance;
      saves.createDefaults();
      for (var level:int = 1; level <= 5; ++level) saves.setData("lvl", level + "c", level == 3 ? "1" : 1);
      saves.setData("lvl", "6c", 0);
      var model:LevelSelectionModel = new LevelSelectionModel();
      model.open(2);
      trace("levels 1-5:", tileSummary(model), "prev", model.prevState, "next", model.nextState);
      model.open(4);
      trace("at level 5: next", model.nextState, "highlighted", model.tile(4).highlighted, model.tile(3).highlighted);
      var places:Array = [];
      for each (var entry:int in [0, 1, 2, 5, 6, 28, 29]) {
        var tile:Object = model.tile(entry);
        places.push(entry + ":" + tile.level + "@" + tile.x + "," + tile.y + "/" + tile.texture);
      }
      trace("places:", places.join(" "));
      trace("strip of 1:", LevelSelectionModel.tileX(0, 1), "of 4:", [0, 1, 2, 3].map(
        function(k:int, i:int, all:Array):Number { return LevelSelectionModel.tileX(k, 4); }).join(" "));
    }

    private function stepsAndSounds():void {
      var model:LevelSelectionModel = new LevelSelectionModel(unlockedUpTo(31));
      model.open(0);
      var visited:Array = [];
      for each (var delta:int in [-1, 1, 1, 1, -1]) {
        model.step(delta);
        visited.push(model.index + "/" + model.currentLevel + "/" + model.soundName);
      }
      trace("steps from 0:", visited.join(" "), "loadWindowId", model.loadWindowId);
      model.open(29);
      trace("at the last entry: next", model.nextState, "prev", model.prevState);
      model.step(1);
      trace("past the last:", model.index, model.currentLevel);
      model.open(99);
      trace("opening past the list:", model.index, model.currentLevel);
    }

    private function acrossTheGap():void {
      var model:LevelSelectionModel = new LevelSelectionModel(unlockedUpTo(27));
      model.open(25);
      trace("at 26 with 27 unlocked: next", model.nextState);
      model.step(1);
      trace("next from 26:", model.currentLevel, model.soundName, "tile active", model.tile(model.index).active,
            "next", model.nextState);
      var without:LevelSelectionModel = new LevelSelectionModel(unlockedUpTo(26));
      without.open(25);
      trace("at 26 with 27 locked: next", without.nextState);
    }

    private function choices():void {
      var model:LevelSelectionModel = new LevelSelectionModel(unlockedUpTo(31));
      model.open(2);
      trace("choose the current level:", model.choose(3), model.index, model.loadWindowId);
      trace("choose level 29:", model.choose(29), model.index, model.loadWindowId, model.soundName);
      model.step(-1);
      trace("a step keeps the chosen level:", model.currentLevel, model.loadWindowId);
      trace("choose level 27 (not offered):", model.choose(27), model.index, model.loadWindowId);
    }

    private function keys():void {
      // [unlocked up to, entry, key codes]: D, right, A, left, Enter.
      var rows:Array = [[1, 0, [68, 39, 65, 37, 13]], [3, 0, [68, 39, 65, 37, 13]], [3, 2, [68, 39, 65, 37]],
                        [31, 29, [68, 65]]];
      for each (var row:Array in rows) {
        var model:LevelSelectionModel = new LevelSelectionModel(unlockedUpTo(row[0]));
        model.open(row[1]);
        var steps:Array = [];
        for each (var code:int in row[2]) steps.push(code + ">" + model.keyStep(code));
        trace("keys, levels to", row[0], "entry", row[1] + ":", steps.join(" "));
      }
    }
  }
}
