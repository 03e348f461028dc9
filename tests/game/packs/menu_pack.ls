// The menu pack's two sheets and a menu picture through the store (the wrapper decodes the same
// files with python3's zlib and prints the pixels it finds), a missing picture, and an expansion
// pack written by the developer tools from a sound collection, then indexed and read back.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.filesystem.File;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ExpansionPack;
  import pondwick.core.PackedAnimations;
  import pondwick.core.SoundCollections;
  import pondwick.core.SoundManager;
  import quenby.utils.Console;

  public class menu_pack extends Sprite {
    private static const EDGE:int = 2048;

    public function menu_pack() {
      Console.echo = true;
      var store:DataSaverBin = DataSaverBin.instance;
      store.init();
      var packs:PackedAnimations = PackedAnimations.instance;
      packs.loadMenuUIBA(function(bytes:ByteArray):void {
        trace("menu pack", bytes.length, "bytes");
        for each (var sheet:int in [0, 1]) {
          var picture:BitmapData = new BitmapData(EDGE, EDGE, true, 0);
          bytes.position = sheet * EDGE * EDGE * 4;
          picture.setPixels(new Rectangle(0, 0, EDGE, EDGE), bytes);
          trace("sheet", sheet, "pixels", hex(picture.getPixel32(0, 0)), hex(picture.getPixel32(EDGE - 1, EDGE - 1)));
        }
      });
      packs.loadMenuImage("absent", function(picture:BitmapData):void { trace("absent picture delivered"); });
      packs.loadMenuImage("level01", function(picture:BitmapData):void {
        trace("menu picture level01", picture.width + "x" + picture.height, hex(picture.getPixel32(3, 2)));
        expansion();
      });
    }

    private static function hex(pixel:uint):String { return pixel.toString(16); }

    // An expansion pack of one sound collection, written to the documents folder and indexed.
    private function expansion():void {
      var store:DataSaverBin = DataSaverBin.instance;
      var pack:ExpansionPack = ExpansionPack.instance;
      pack.loadFileToOBB("pondwick_sound_data/s00.bso");
      pack.collectOBBAndSave("written");
      pack.indexOBBMemory(File.documentsDirectory.resolvePath("written.obb"));
      AppBase.instance.IS_OBB = 1;
      SoundCollections.instance.loadSoundCollection("s00");
      AppBase.instance.IS_OBB = 0;
      var names:Array = [];
      for (var name:String in SoundManager.instance.sounds) names.push(name);
      trace("sounds from the pack:", names.sort().join(", "));
    }
  }
}
