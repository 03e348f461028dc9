// The menu pack's two sheets and a menu picture through the store (the wrapper decodes the same
// files with python3's zlib and prints the pixels it finds), a missing picture, and an expansion
// pack written by the developer tools from a sound collection, then indexed and read back; then the
// developer overlay: no buttons outside its debug mode, its two rows of buttons, a movie that is not
// there, the frame step, and the game's expansion pack built by its button for each edition from
// every level's collections (the names listed here) and indexed by the next button.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.events.MouseEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  import pondwick.core.AppBase;
  import pondwick.core.AppBaseEdit;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ExpansionPack;
  import pondwick.core.PackedAnimations;
  import pondwick.core.SoundCollections;
  import pondwick.core.SoundManager;
  import pondwick.levels.assets.LevelAssets;
  import quenby.utils.Console;

  public class menu_pack extends Sprite {
    private static const EDGE:int = 2048;
    private static const PACKED_IMAGES:Array = [
      "01vstavani", "02pimbel", "03tree", "04bazenak", "05frog", "06ptaci", "07bomb", "08klika", "09pitfall", "10yetti",
      "11pudink", "12vejce", "13fruit", "14konstrukce", "15audience", "16robot", "17skeleton", "18cepice", "19holes",
      "20mimozemstan", "21balon", "22ladybug", "23zaby", "24hen", "25umyvadlo", "26switch", "28pokusy", "29zavody",
      "30grobbel", "31finale"];
    private static const PACKED_SOUNDS:Array = [
      "s00", "s01vstavani", "s02pimbel", "s03tree", "s04bazenak", "s05frog", "s06ptaci", "s07bomb", "s08inv", "s08klika",
      "s08p", "s08t", "s09pitfall", "s10yetti", "s11pudink", "s12vejce", "s13fruit", "s14konstrukce", "s15audience",
      "s16robot", "s17skeleton", "s18cepice", "s19holes", "s20mimozemstan", "s21balon", "s22ladybug", "s23zaby", "s24hen",
      "s25umyvadlo", "s26switch", "s28pokusy", "s29zavody", "s30grobbel", "s31finale"];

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
      editor();
    }

    private function editor():void {
      var app:AppBase = AppBase.instance;
      app.fRoot = this;
      var idle:AppBaseEdit = new AppBaseEdit();
      idle.createDebugMenu();
      trace("buttons outside debug mode:", idle.buttons.length);
      var overlay:AppBaseEdit = new AppBaseEdit();
      addChild(overlay);
      overlay.begin();
      // Each button: label@x,y, with "!" where its children take no clicks.
      var rows:Array = ["", ""];
      for (var i:int = 0; i < overlay.buttons.length; ++i) {
        var button:Sprite = overlay.buttons[i];
        rows[i < 10 ? 0 : 1] += Object(button).textField.text + "@" + button.x + "," + button.y + (button.mouseChildren ? "" : "!") + "; ";
      }
      trace("upper row:", rows[0]);
      trace("lower row:", rows[1]);
      trace("stage colour", stage.color.toString(16), "console enabled", Console.instance.enabled);
      overlay.loadUrl("absent.lmv");
      var clip:Object = {currentFrame: 4, totalFrames: 4};
      clip.gotoAndStop = function(frame:int):void { trace("clip at frame", clip.currentFrame, "of 4 goes to", frame); };
      overlay.mcGotoF(clip);
      clip.currentFrame = 2;
      overlay.mcGotoF(clip);
      // Every collection as a file of its own name in both editions' folders.
      var store:DataSaverBin = DataSaverBin.instance;
      store.saveDirType = File.applicationStorageDirectory;
      var expected:Array = [];
      var stream:FileStream = new FileStream();
      for each (var folder:String in ["pondwick_graphics_o/", "pondwick_graphics_data/"]) {
        var paths:Array = [];
        for each (var image:String in PACKED_IMAGES) paths.push(folder + image + ".bsc");
        for each (var sound:String in PACKED_SOUNDS) paths.push("pondwick_sound_data/" + sound + ".bso");
        for each (var path:String in paths) {
          stream.open(store.saveDirType.resolvePath(path), FileMode.WRITE);
          stream.writeUTFBytes(path);
          stream.close();
        }
        expected.push(paths.join(" "));
      }
      Console.echo = false;
      for each (var tawny:uint in [1, 0]) {
        app.IS_TAWNY = tawny;
        // Saving a pack leaves the store in the documents folder.
        store.saveDirType = File.applicationStorageDirectory;
        Sprite(overlay.buttons[7]).dispatchEvent(new MouseEvent(MouseEvent.CLICK));
        var name:String = (tawny != 0 ? "main.1000009." : "main.1000003.") + AppBaseEdit.APPLICATION_ID + ".obb";
        var written:Array = entriesOf(File.documentsDirectory.resolvePath(name));
        trace("edition", tawny, name, written.length, "entries, in the listed order:", written.join(" ") == expected[1 - tawny]);
      }
      app.IS_TAWNY = 1;
      store.saveDirType = File.documentsDirectory;
      Sprite(overlay.buttons[8]).dispatchEvent(new MouseEvent(MouseEvent.CLICK));
      Console.echo = true;
      var indexed:int = 0;
      for (var key:* in ExpansionPack.instance.OBBFileOffset) indexed += 1;
      trace("LOAD OBB indexed", indexed, "entries, the last", ExpansionPack.instance.OBBFileSize["pondwick_sound_data/s31finale.bso"], "bytes");
      // "collect" builds level 1's pack through level 1's own loader (its source files are not in
      // this bundle, so each animation reports its missing file).
      Console.echo = false;
      Sprite(overlay.buttons[3]).dispatchEvent(new MouseEvent(MouseEvent.CLICK));
      Console.echo = true;
      trace("collect through", LevelAssets.instance.loaderName, LevelAssets.instance.sceneId, LevelAssets.instance.savePrefix);
    }

    // The entry names of an expansion pack, in file order: uint16 name length, name, uint32 size, data.
    private static function entriesOf(file:File):Array {
      var stream:FileStream = new FileStream();
      stream.open(file, FileMode.READ);
      stream.endian = "littleEndian";
      var names:Array = [];
      while (stream.bytesAvailable > 0) {
        names.push(stream.readUTF());
        var size:uint = stream.readUnsignedInt();
        stream.position += size;
      }
      stream.close();
      return names;
    }
  }
}
