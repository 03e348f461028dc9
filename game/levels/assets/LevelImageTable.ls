// What a level's loader makes of its atlases, atlas by atlas in the scene table's order: the codes of
// the images it creates, the further codes the atlas's texture-name table knows, the codes whose
// texture name is not the code followed by "0000", and settings of particular images (display
// properties set on them); the animations its collection step packs, the level's own (under its
// folder) and the shared ones; the source files of atlases not named after themselves; and the
// console lines of the loader's steps where the level's differ from the usual ones. A level without
// atlases has the empty table.
package pondwick.levels.assets {
  public class LevelImageTable {
    public static const FRAME_SUFFIX:String = "0000";
    private static const EMPTY:LevelImageTable = new LevelImageTable([], [], [], {}, [], []);

    public var groups:Array;
    public var imageSettings:Object;
    public var animations:Array;
    public var sharedAnimations:Array;
    // An atlas name to the name of its source image and text, where the two differ.
    private var sourceFiles:Object;
    // A loader step's name to its console line, the empty text for none.
    private var consoleLines:Object;
    // Per atlas: every code its texture-name table knows, to its texture name.
    private var textureNames:Array = [];

    public function LevelImageTable(groups:Array, extraKeys:Array, exceptions:Array, imageSettings:Object,
                                    animations:Array, sharedAnimations:Array, sourceFiles:Object = null,
                                    consoleLines:Object = null) {
      this.groups = groups;
      this.imageSettings = imageSettings;
      this.animations = animations;
      this.sharedAnimations = sharedAnimations;
      this.sourceFiles = sourceFiles || {};
      this.consoleLines = consoleLines || {};
      for (var atlas:int = 0; atlas < groups.length; ++atlas) {
        var names:Object = {};
        for each (var code:String in groups[atlas].concat(extraKeys[atlas])) {
          names[code] = exceptions[atlas].hasOwnProperty(code) ? exceptions[atlas][code] : code + FRAME_SUFFIX;
        }
        textureNames.push(names);
      }
    }

    // The table of a level's image collection.
    public static function of(sceneId:String):LevelImageTable {
      if (sceneId == "01vstavani") return Level01Images.table;
      if (sceneId == "04bazenak") return Level04Images.table;
      return EMPTY;
    }

    // The name of an atlas's source files (its image and its text, without their endings).
    public function sourceFile(atlasName:String):String {
      return sourceFiles.hasOwnProperty(atlasName) ? sourceFiles[atlasName] : atlasName;
    }

    // The console line of a loader step: the level's own, or `usual` where it has none of its own.
    public function consoleLine(step:String, usual:String):String {
      return consoleLines.hasOwnProperty(step) ? consoleLines[step] : usual;
    }

    // The texture name of a code in an atlas's table (by its index); the empty name for a code it does
    // not know or an atlas it does not have.
    public function textureName(atlas:int, code:String):String {
      if (atlas < 0 || atlas >= textureNames.length) return "";
      var names:Object = textureNames[atlas];
      return names.hasOwnProperty(code) ? names[code] : "";
    }
  }
}
