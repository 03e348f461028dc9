// What the menu's level selection shows and where it goes, apart from its pictures: the list of
// selectable levels, the current entry and its steps, the tile of each entry (which picture, where in the
// strip, whether it reacts), the arrow buttons' states and the level-selection keys. The menu draws the
// tiles this model names and asks it what a click, a step or a key does.
package pondwick.core {
  import pondwick.core.PondwickSaveData;

  public class LevelSelectionModel {
    // The levels offered, in order: 27 is reached only by its own test entry, never from the menu.
    public static const LEVELS:Array = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                        21, 22, 23, 24, 25, 26, 28, 29, 30, 31];
    // Neighbouring tiles alternate above and below the strip's middle, this far apart in x.
    public static const TILE_STEP:int = 58;
    public static const TILE_ROW_OFFSET:int = 30;
    public static const TILE_SCALE:Number = 1.5;
    public static const TILE_FRAMES:int = 5;
    // The arrow states: 1 shown and clickable, -1 shown dimmed and ignored.
    public static const ARROW_ACTIVE:int = 1;
    public static const ARROW_DIMMED:int = -1;
    // Keys of the strip: D and the right arrow step forward, A and the left arrow back.
    public static const NEXT_KEYS:Array = [68, 39];
    public static const PREV_KEYS:Array = [65, 37];

    public var levels:Array = LEVELS;
    public var index:int = 0;
    // The level taken when the selection opens or a tile is chosen; steps leave it alone.
    public var loadWindowId:int = 0;
    private var unlockedTest:Function;

    // isUnlocked(level:int):Boolean decides which levels the player may start; by default the save model's
    // "lvl" section, where "<N>c" equal to 1 (a number or the text "1") unlocks level N.
    public function LevelSelectionModel(isUnlocked:Function = null) {
      unlockedTest = isUnlocked != null ? isUnlocked : savedUnlocked;
    }

    public static function savedUnlocked(level:int):Boolean {
      return PondwickSaveData.instance.getData("lvl", level + "c") == 1;
    }

    public function get count():int { return levels.length; }
    public function get currentLevel():int { return levels[index]; }

    public function isUnlocked(level:int):Boolean { return unlockedTest(level); }

    // Opening takes the entry the application played last; an index outside the list starts at the first.
    public function open(demoIndex:int):void {
      index = demoIndex >= 0 && demoIndex < count ? demoIndex : 0;
      loadWindowId = currentLevel;
    }

    // One entry back (-1) or forward (+1), round past either end; the new index.
    public function step(delta:int):int {
      index = (index + delta + count) % count;
      return index;
    }

    // A tile of level `level` was clicked: false when it is the current entry (only its sound replays),
    // otherwise the entry of that level becomes current (the index stays when the list lacks it).
    public function choose(level:int):Boolean {
      if (level == currentLevel) return false;
      loadWindowId = level;
      var found:int = levels.indexOf(level);
      if (found >= 0) index = found;
      return true;
    }

    // The menu sound of the current entry; sound names count entries from 1.
    public function get soundName():String { return "00menu_level" + (index + 1); }

    public function get prevState():int { return index == 0 ? ARROW_DIMMED : ARROW_ACTIVE; }

    // Forward is open when the level numbered one above the current one is unlocked (from 26 that is 27,
    // though the next entry is 28; at 31 the missing 32 closes it).
    public function get nextState():int { return isUnlocked(currentLevel + 1) ? ARROW_ACTIVE : ARROW_DIMMED; }

    // The step a key of the strip asks for: +1, -1, or 0 for another key or a dimmed arrow.
    public function keyStep(keyCode:int):int {
      if (NEXT_KEYS.indexOf(keyCode) >= 0 && nextState == ARROW_ACTIVE) return 1;
      if (PREV_KEYS.indexOf(keyCode) >= 0 && prevState == ARROW_ACTIVE) return -1;
      return 0;
    }

    // Tiles cycle through five pictures along the list.
    public static function tileFrame(entry:int):int { return entry % TILE_FRAMES + 1; }

    // Entry k of n lies centred on the strip's origin, alternately above and below it.
    public static function tileX(entry:int, entries:int):Number {
      return TILE_STEP * entry - (TILE_STEP * entries / 2 - TILE_STEP / 2);
    }
    public static function tileY(entry:int):Number { return entry % 2 == 0 ? -TILE_ROW_OFFSET : TILE_ROW_OFFSET; }

    // The tile of entry k: its key in the menu's tile dictionary ("<N>a" unlocked, "<N>b" locked), the atlas
    // picture, the highlight's key and picture ("<N>c"), its place, its hitbox and whether that reacts.
    public function tile(entry:int):Object {
      var level:int = levels[entry];
      var frame:int = tileFrame(entry);
      var unlocked:Boolean = isUnlocked(level);
      var look:String = unlocked ? "a" : "b";
      return {level: level, key: level + look, texture: "load_p" + frame + look + "0000",
              highlightKey: level + "c", highlightTexture: "load_p" + frame + "c0000",
              x: tileX(entry, count), y: tileY(entry), hitbox: "load_s" + level, active: unlocked,
              highlighted: entry == index};
    }

    public function tiles():Array {
      var all:Array = [];
      for (var entry:int = 0; entry < count; ++entry) all.push(tile(entry));
      return all;
    }
  }
}
