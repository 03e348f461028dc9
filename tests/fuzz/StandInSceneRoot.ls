// The application's root for level_collection_fuzz (LevelCollectionEntry): it notes the level scene the
// loader asks for instead of building it (the scene's pictures, sounds and animations are no part of
// the collection's loading), after checking that every image of the level's table was made.
package fuzzentry {
  import pondwick.core.SRoot;
  import pondwick.levels.assets.LevelAssets;

  public class StandInSceneRoot extends SRoot {
    public var scenesAsked:int = 0;

    override public function createScene(targetName:String):void {
      var assets:LevelAssets = LevelAssets.instance;
      if (targetName != assets.sceneId) throw new Error("scene " + targetName + " asked for by the loader of " + assets.sceneId);
      var groups:Array = assets.imageTable.groups;
      for (var index:int = 0; index < assets.atlasNames.length && index < groups.length; ++index) {
        for each (var code:String in groups[index]) {
          if (assets.childrenDict[code] == null) throw new Error("image " + code + " missing from the table");
        }
      }
      scenesAsked += 1;
    }
  }
}
