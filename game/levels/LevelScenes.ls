// The level scenes the root creates by image-collection name: the levels built so far (a test may put
// a probe class of its own in their place), and the stand-in for the others.
package pondwick.levels {
  import pondwick.core.LevelScene;
  import pondwick.core.LevelStandIn;

  public class LevelScenes {
    // The classes put in place of levels, by name. A level's own class is named only where its
    // scene is made, so that starting one level sets up no other level's class.
    public static var classes:Object = {};

    // A new scene for the name; null for a name that is no level's.
    public static function named(name:String):LevelScene {
      if (classes.hasOwnProperty(name)) return new classes[name]();
      switch (name) {
        case "01vstavani": return new LevelScene01Vstavani();
        case "02pimbel": return new LevelScene02Pimbel();
        case "03tree": return new LevelScene03Tree();
        case "04bazenak": return new LevelScene04Bazenak();
        case "05frog": return new LevelScene05Frog();
      }
      return LevelStandIn.named(name);
    }
  }
}
