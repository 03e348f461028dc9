// The scene table: for every scene number its asset loader's name, the sound collections it loads in
// order and its image collection, and the atlas images its loader decodes, in queue order. Scenes 32 to 34 are the games of level 8, 35 to 38 parts of level 30.
package pondwick.core {
  public class SceneAssets {
    private static const LEVEL_8:Array = ["Assets08Klika", ["s08klika", "s08inv", "s08p", "s08t"], "08klika"];
    private static const LEVEL_30:Array = ["Assets30Grobbel", ["s30grobbel"], "30grobbel"];
    private static const ROWS:Array = [
      null,
      ["Assets01Vstavani", ["s01vstavani"], "01vstavani"],
      ["Assets02Pimbel", ["s02pimbel"], "02pimbel"],
      ["Assets03Tree", ["s03tree"], "03tree"],
      ["Assets04Bazenak", ["s04bazenak"], "04bazenak"],
      ["Assets05Frog", ["s05frog"], "05frog"],
      ["Assets06Ptaci", ["s06ptaci"], "06ptaci"],
      ["Assets07Bomb", ["s07bomb"], "07bomb"],
      LEVEL_8,
      ["Assets09Pitfall", ["s09pitfall"], "09pitfall"],
      ["Assets10Yetti", ["s10yetti"], "10yetti"],
      ["Assets11Pudink", ["s11pudink"], "11pudink"],
      ["Assets12Vejce", ["s12vejce"], "12vejce"],
      ["Assets13Fruit", ["s13fruit"], "13fruit"],
      ["Assets14Konstrukce", ["s14konstrukce"], "14konstrukce"],
      ["Assets15Audience", ["s15audience"], "15audience"],
      ["Assets16Robot", ["s16robot"], "16robot"],
      ["Assets17Skeleton", ["s17skeleton"], "17skeleton"],
      ["Assets18Cepice", ["s18cepice"], "18cepice"],
      ["Assets19Holes", ["s19holes"], "19holes"],
      // The loader's name ends in "e", the collections' names do not: both are the stored names.
      ["Assets20Mimozemstane", ["s20mimozemstan"], "20mimozemstan"],
      ["Assets21Balon", ["s21balon"], "21balon"],
      ["Assets22Ladybug", ["s22ladybug"], "22ladybug"],
      ["Assets23Zaby", ["s23zaby"], "23zaby"],
      ["Assets24Hen", ["s24hen"], "24hen"],
      ["Assets25Umyvadlo", ["s25umyvadlo"], "25umyvadlo"],
      ["Assets26Switch", ["s26switch"], "26switch"],
      ["Assets27Ohnivci", ["s27ohnivci"], "27ohnivci"],
      ["Assets28Pokusy", ["s28pokusy"], "28pokusy"],
      ["Assets29Zavody", ["s29zavody"], "29zavody"],
      LEVEL_30,
      ["Assets31Finale", ["s31finale"], "31finale"],
      LEVEL_8, LEVEL_8, LEVEL_8,
      LEVEL_30, LEVEL_30, LEVEL_30, LEVEL_30];
    // The atlas images of the collections that hold them; the others have none yet.
    private static const ATLASES:Object = {"01vstavani": ["scena", "scena2", "scena3", "scena4", "scena5"],
      "04bazenak": ["pondo", "scena", "scena2"]};

    public var loaderName:String;
    public var soundCollections:Array;
    public var imageCollection:String;
    public var atlasNames:Array;

    public function SceneAssets(row:Array) {
      loaderName = row[0];
      soundCollections = row[1];
      imageCollection = row[2];
      atlasNames = ATLASES.hasOwnProperty(imageCollection) ? ATLASES[imageCollection] : [];
    }

    // The assets of a scene number; null outside 1 to 38.
    public static function of(sceneId:int):SceneAssets {
      if (sceneId < 1 || sceneId >= ROWS.length) return null;
      return new SceneAssets(ROWS[sceneId]);
    }

    // Whether a name is the image collection of one of the levels 1 to 31.
    public static function isLevelName(name:String):Boolean {
      for (var level:int = 1; level <= 31; ++level) {
        if (ROWS[level][2] == name) return true;
      }
      return false;
    }
  }
}
