// The level scenes the root creates by image-collection name: the levels built so far (a test may put
// a probe class of its own in their place), and the stand-in for the others.
package pondwick.levels {
  import pondwick.core.LevelScene;
  import pondwick.core.LevelStandIn;

  public class LevelScenes {
    public static var classes:Object = {"01vstavani": LevelScene01Vstavani,
      "04bazenak": LevelScene04Bazenak};

    // A new scene for the name; null for a name that is no level's.
    public static function named(name:String):LevelScene {
      if (classes.hasOwnProperty(name)) return new classes[name]();
      return LevelStandIn.named(name);
    }
  }
}
