// The compiled side of level_collection_fuzz: the input as a level's image collection through the
// level's asset loader from the step after the file read. The collection is indexed as the loader
// indexes it; then the loader reads the level's atlas records in queue order, decodes them 0.05 s
// apart, makes the textures and atlases from the records and atlas texts, fills the image table and
// asks for the scene, or ends the load with its "ERROR" line and the menu's level selection. It runs
// for up to 60 frames of 1/60 s on the tweens' clock, a new GPU context at frame 30 when asked (the
// textures refilled from a second decode of the records, or, before the first load ended, nothing), and
// the level's end twice after them. Idle frames, with no decode handed over and no tween paced, are
// skipped: the run goes on at the new context's frame, or ends when none is ahead (the loads of most
// inputs, damaged collections, end within their first ten frames).
// The input's first byte chooses: its low three bits the level (1 to 5, by their remainder), bit 3 the
// raw-pixel form of the image records instead of PNG files, bit 4 the new context. The rest is the
// stored collection. The host has no bitmaps and no GPU (StandInLevelAssets decodes and makes
// textures in their place), and its fast memory is the built-in 1,024 bytes: the collection is
// written into them (one that does not fit is passed over).
// A script error the loader lets out, a second scene asked for, a load both failed and finished, or
// anything left after the end throws out of `run`, failing the call.
package fuzzentry {
  import com.glidekit.GlideMax;
  import com.glidekit.core.Animation;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.SceneAssets;
  import pondwick.levels.assets.LevelAssets;

  public class LevelCollectionEntry {
    private static const FAST_MEMORY:int = 1024;
    private static const FRAMES:int = 60;
    private static const RESTORE_FRAME:int = 30;
    private static const LEVELS:int = 5;

    // The application's root and menu, made at the first input (as the application makes them once):
    // what a load notes on them is counted afresh for each input.
    private static var root:StandInSceneRoot;
    private static var menu:StandInMenu;

    public static function run(input:ByteArray):ByteArray {
      var answer:ByteArray = new ByteArray();
      if (input.length < 1 || input.length > FAST_MEMORY + 1) return answer;
      var choice:int = input[0];
      var scene:SceneAssets = SceneAssets.of(1 + (choice & 7) % LEVELS);
      AppBase.instance.IS_PNG = (choice & 8) != 0 ? 0 : 1;
      if (root == null) {
        root = new StandInSceneRoot();
        menu = new StandInMenu();
        root.pondwickMenu = menu;
        menu.sRoot = root;
      }
      root.scenesAsked = 0;
      menu.levelSelections = 0;
      install(input);
      var assets:StandInLevelAssets = new StandInLevelAssets(scene.loaderName, scene.imageCollection, scene.atlasNames);
      LevelAssets.instance = assets;
      assets.imagesFromCollection();
      // An idle frame (no decode handed over, no tween paced) changes nothing but the clock, which
      // nothing waits on: the run skips to the new context's frame, or ends when none is ahead.
      var restores:Boolean = (choice & 16) != 0;
      for (var frame:int = 1; frame <= FRAMES; ++frame) {
        if (restores && frame < RESTORE_FRAME && idle(assets)) frame = RESTORE_FRAME;
        if (frame == RESTORE_FRAME && restores) assets.skylarkContext3dCreated();
        if (idle(assets)) break;
        advanceClock();
        assets.frame();
      }
      if (root.scenesAsked > 1) throw new Error("the scene was asked for " + root.scenesAsked + " times");
      if (root.scenesAsked == 1 && menu.levelSelections > 0 && (choice & 16) == 0) {
        throw new Error("a load that both failed and asked for its scene");
      }
      // Whatever is still paced belongs to this input alone.
      GlideMax.killAll(false, true, true, true);
      assets.end();
      assets.end();
      if (assets.stateAssets != -1) throw new Error("state " + assets.stateAssets + " after the end");
      for each (var name:String in scene.atlasNames) {
        if (assets.textures[name] != null || assets.atlases[name] != null) throw new Error("atlas " + name + " left after the end");
      }
      answer.writeInt(root.scenesAsked);
      answer.writeInt(menu.levelSelections);
      return answer;
    }

    // The collection after the choice byte, zero-filled to fast memory's size, in fast memory and as the
    // store's block, indexed by the loader's walk; a record the walk refuses ends it with its line, as
    // the collection's load does, and the records before it stay.
    private static function install(input:ByteArray):void {
      var bytes:ByteArray = new ByteArray();
      bytes.writeBytes(input, 1, input.length - 1);
      bytes.length = FAST_MEMORY;
      FastMemoryBlock.fill(bytes);
      var store:DataSaverBin = DataSaverBin.instance;
      store.resetVars();
      bytes.endian = Endian.LITTLE_ENDIAN;
      store.memoryba = bytes;
      var walk:ImageCollections = ImageCollections.instance;
      walk._hp = 0;
      try {
        walk.indexMemoryPartD();
      } catch (error:RangeError) {
        trace("ERROR DataSaverBin " + error.message);
      }
    }

    // Whether no decode waits for its answer and no tween (a delayed call among them) is paced on
    // either root.
    private static function idle(assets:StandInLevelAssets):Boolean {
      if (assets.decodeHandedOver()) return false;
      return Animation._rootTimeline == null ||
             (Animation._rootTimeline._first == null && Animation._rootFramesTimeline._first == null);
    }

    // One frame of 1/60 s on the tweens' clock: its start moves back, and the roots advance.
    private static function advanceClock():void {
      if (Animation._rootTimeline == null) return;
      Animation._rootTimeline._startTime -= 1 / 60;
      Animation._updateRoot();
    }
  }
}
