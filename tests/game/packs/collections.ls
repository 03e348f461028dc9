// Image collections through the game's reader: assetgen's (zipped and stored), damaged ones made by
// the wrapper (shorter than fast memory's least block, exactly that long, a name twice, an empty name,
// an unknown tag, a record past the end, lengths that go back or stand still), a frame read from fast
// memory, the store's end; then a collection built by the developer tools from an animation file and
// saved, and the game's collection read from the expansion pack, one of its pictures decoded. The
// wrapper walks every file with python3, compares the index traced after each load and decodes the
// picture's PNG out of the file itself.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Loader;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.system.ApplicationDomain;
  import lumio.utils.ByteArray;
  import lumio.utils.Dictionary;
  import vex2.intrinsics.memory.*;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ExpansionPack;
  import pondwick.core.ImageCollections;
  import pondwick.core.PackedAnimations;
  import quenby.utils.Console;

  public class collections extends Sprite {
    private var store:DataSaverBin;
    private var reader:ImageCollections;

    public function collections() {
      Console.echo = true;
      store = DataSaverBin.instance;
      store.init();
      reader = ImageCollections.instance;
      var app:AppBase = AppBase.instance;
      for each (var name:String in ["01vstavani", "stored", "short", "exact", "twice", "empty_name", "tag4", "truncated",
                                    "negative", "stuck", "back_frames", "missing"]) {
        app.IS_ZIP = name == "stored" ? 0 : 1;
        load(name);
      }
      app.IS_ZIP = 1;
      load("01vstavani");
      trace("bird frame 5 starts with", firstByteOfFrame("bird", 5), "pair frame 1 with", firstByteOfFrame("pair", 1));
      store.end();
      trace("after end:", keys(store.pAssetIndexDict).length, "names, fast memory", ApplicationDomain.currentDomain.domainMemory);
      build();
      fromExpansionPack();
    }

    private function load(name:String):void {
      trace("load", name);
      reader.loadCollectionD(name);
      for each (var key:String in keys(store.pAssetIndexDict)) {
        var line:String = "index " + name + " '" + key + "' " + store.pAssetIndexDict[key];
        if (store.pAnimbaRates[key] !== undefined) {
          line += " rate " + store.pAnimbaRates[key] + " frames " + store.pAnimbaTF[key] + " head " + store.pAnimbaHeads[key];
        }
        trace(line);
      }
      trace("indexed", name);
    }

    // The first byte of an animation's frame, read from fast memory by the index.
    private function firstByteOfFrame(animation:String, frame:int):int {
      return li8(store.pAnimbaHeads[animation] + li32(store.pAssetIndexDict[animation] + 3 + 4 * frame));
    }

    // A text and two animation files appended, one of which does not inflate, then saved and loaded.
    private function build():void {
      var text:ByteArray = new ByteArray();
      for each (var mark:int in [0xEF, 0xBB, 0xBF]) text.writeByte(mark);
      text.writeUTFBytes("<atlas/>");
      store.savememoryba.writeByte(2);
      store.savememoryba.writeByte(4);
      store.savememoryba.writeUTFBytes("note");
      store.savememoryba.writeInt(text.length);
      store.savememoryba.writeBytes(text);
      var animations:PackedAnimations = PackedAnimations.instance;
      animations.loadAnimToCollection("bird", true);
      var before:uint = store.savememoryba.length;
      animations.loadAnimToCollection("broken", true);
      animations.loadAnimToCollection("absent", true);
      trace("after the failed appends the build holds", store.savememoryba.length - before, "more bytes");
      // Padding up to fast memory's least block, as a text record of zeros.
      var missing:int = 1024 - store.savememoryba.length - 2 - 3 - 4;
      store.savememoryba.writeByte(2);
      store.savememoryba.writeByte(3);
      store.savememoryba.writeUTFBytes("pad");
      store.savememoryba.writeInt(missing);
      store.savememoryba.length += missing;
      // The tools write into a folder of their own; the bundle is read-only.
      var bundle:File = store.saveDirType;
      store.saveDirType = File.applicationStorageDirectory;
      trace("packs folder", store.saveDirType.nativePath);
      reader.collectAndSave("built");
      load("built");
      store.saveDirType = bundle;
      trace("packs folder", store.saveDirType.nativePath);
    }

    private function fromExpansionPack():void {
      var pack:ExpansionPack = ExpansionPack.instance;
      pack.indexOBBMemory(File.applicationDirectory.resolvePath("main.1000009.test.obb"));
      AppBase.instance.IS_OBB = 1;
      load("01vstavani");
      AppBase.instance.IS_OBB = 0;
      decodeImage("bg");
    }

    // An image record's PNG, read out of the block by its index entry and decoded by a Loader.
    private function decodeImage(name:String):void {
      var at:int = store.pAssetIndexDict[name];
      var png:ByteArray = new ByteArray();
      png.writeBytes(store.memoryba, at + 4, li32(at));
      var loader:Loader = new Loader();
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void {
        var picture:BitmapData = Bitmap(loader.content).bitmapData;
        trace("collection image 01vstavani", name, picture.width + "x" + picture.height, picture.getPixel32(3, 2).toString(16));
      });
      loader.loadBytes(png);
    }

    private static function keys(table:Dictionary):Array {
      var names:Array = [];
      for (var key:* in table) names.push(String(key));
      return names.sort();
    }
  }
}
