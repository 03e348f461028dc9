// The level asset loaders over level 1's placeholder collection, each step once the previous is done:
// the game's own load of level 1 (state, textures, the image table of 277 codes with its pivots and
// settings, the texture-name tables with their shared textures and unknown codes, an unknown code's
// null texture); a queue of three atlas images decoded last-queued first, 0.05 s apart on the virtual
// clock, with its completion callback; a restore asked for during a first load, which leaves that
// load its own completion; the context disposed and the textures refilled, the frame unchanged; atlas
// texts with and without a byte-order mark, in UTF-8, short; queues that cannot complete (a missing
// record, bytes that do not decode, a record running past the collection): an "ERROR" line and the
// menu's level selection; the level's end, twice, and on a loader that never loaded; and `collect`,
// which packs the level's animation files and five atlas images and texts written here into a
// collection that loads and decodes again (pack_records.py, the wrapper, walks the saved file with
// python3). Raw-pixel records come
// back pixel for pixel. Then the game itself opens level 1 from a pack lacking an atlas record and
// from one whose atlas text is no XML: each time the "ERROR" line, the menu's level selection, and
// level 1 opens again from a whole pack. Last, images that cannot complete queued alone and first of
// two (also decoded ahead of their turn) end in their turn's "ERROR" line.
package {
  import lumio.display.BitmapData;
  import lumio.display.PNGEncoderOptions;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;
  import lumio.utils.getTimer;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.PackedAnimations;
  import pondwick.levels.assets.LevelAssets;
  import pondwick.levels.assets.LevelImageTable;
  import quenby.utils.Console;
  import skylark.core.Skylark;
  import skylark.display.Image;
  import skylark.textures.Texture;

  public class loader extends PondwickiOS {
    private var steps:Array;
    private var waiting:Boolean = false;
    private var frame:int = 0;
    private var probe:ProbeAssets;
    private var shown:Image;
    private var before:BitmapData;
    private var withoutImage:BitmapData;

    public function loader() {
      Console.echo = true;
      super();
      steps = [levelOne, queueOrder, restoreDuringLoad, showImage, loseContext, restoreTextures, compareFrame,
               atlasTexts, failures, rawPixels, ends, collectPack, badPackThroughTheGame, failuresAhead];
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      ++frame;
      var app:AppBase = AppBase.instance;
      if (waiting || steps.length == 0 || app.sRoot == null || app.sRoot.scene == null) return;
      steps.shift()();
    }

    // Runs the next step once `done` is called.
    private function await():Function {
      waiting = true;
      return function(arg:String = null):void { waiting = false; };
    }

    private function levelOne():void {
      var assets:LevelAssets = LevelAssets.instance;
      trace("=== level 1: state", assets.stateAssets, "atlases", assets.atlasNames.join(","));
      var texture:Texture = assets.textures["scena2"];
      trace("scena2 texture", texture.width, "x", texture.height, "scale", texture.scale, "format", texture.format,
            "mipmaps", texture.mipMapping);
      var count:int = 0;
      var misnamed:Array = [];
      var unblended:Array = [];
      var unsmoothed:Array = [];
      for (var code:String in assets.childrenDict) {
        var image:Image = assets.childrenDict[code];
        count += 1;
        if (image.name != code) misnamed.push(code);
        if (image.blendMode == "none") unblended.push(code);
        if (image.textureSmoothing == "none") unsmoothed.push(code);
      }
      trace("images", count, "named otherwise", misnamed.join(",") || "none", "; unblended", unblended.join(","),
            "; unsmoothed", unsmoothed.sort().join(","), "; last group", assets.allObjArray.join(","));
      for each (code in ["pozadi", "sw", "ry", "qd"]) {
        image = assets.childrenDict[code];
        trace("image", code, "pivot", image.pivotX, image.pivotY, "size", image.width, image.height);
      }
      // [atlas, code]: shared textures, codes another atlas creates, the empty code, unknown codes.
      for each (var asked:Array in [["scena2", "xq"], ["scena2", "tr1"], ["scena2", "tr2"], ["scena2", "f4b"],
                                    ["scena2", "ry"], ["scena2", "uk"], ["scena3", "uk"], ["scena3", "qc"],
                                    ["scena3", "urb"], ["scena2", ""], ["scena", ""], ["scena4", "o5"],
                                    ["scena2", "nic"], ["scena", "pozadi"], ["scena9", "pozadi"]]) {
        trace("texture name of", asked[0], "'" + asked[1] + "':", "'" + assets.getTextureName(asked[0], asked[1]) + "'");
      }
      var none:Image = new Image(assets.atlases["scena2"].getTexture(assets.getTextureName("scena2", "nic")));
      trace("an unknown code's image has texture", none.texture);
    }

    private function queueOrder():void {
      trace("=== queue order");
      probe = new ProbeAssets();
      var done:Function = await();
      var started:int = getTimer();
      probe.decodes(["scena", "scena2", "scena3"], function(arg:String):void {
        probe.watch(null);
        trace("completion with", arg, "decoded", probe.order.join(","), "after frames", probe.frames.join(","));
        var paced:Boolean = true;
        for (var i:int = 1; i < probe.times.length; ++i) paced = paced && probe.times[i] - probe.times[i - 1] >= 50;
        trace("each image 0.05 s or more after the previous:", paced, "bitmap scena3", probe.bitmap("scena3").width);
        done();
      }, "all");
      trace("queued; decoded so far", probe.order.length);
    }

    // A restore asked for before the level is loaded is refused, and the load ends as it would have.
    private function restoreDuringLoad():void {
      trace("=== restore during a first load");
      var fresh:LevelAssets = new LevelAssets("AssetsProbe", "01vstavani", ["scena", "scena2"]);
      var done:Function = await();
      fresh.imagesFromCollection();
      fresh.allLoadedAssetCallback = function(arg:String):void {
        trace("first load ended through its own completion; state then", fresh.stateAssets);
        done();
      };
      fresh.skylarkContext3dCreated();
    }

    private function showImage():void {
      trace("=== context restore");
      withoutImage = frameNow();
      shown = LevelAssets.instance.childrenDict["op"];
      shown.x = 40;
      shown.y = 40;
      shown.scale = 4;
      Skylark.current.stage.addChild(shown);
    }

    private function loseContext():void {
      before = frameNow();
      trace("the image shows in the frame:", before.compare(withoutImage) !== 0);
      Skylark.context.dispose();
    }

    private function restoreTextures():void {
      var done:Function = await();
      var assets:LevelAssets = LevelAssets.instance;
      var kept:Texture = assets.textures["scena2"];
      assets.skylarkContext3dCreated();
      trace("restore started; the queue runs:", assets.allLoadedContextCallback != null);
      waitFor(function():Boolean { return assets.allLoadedContextCallback == null; }, function():void {
        trace("restored; same texture object", assets.textures["scena2"] == kept, "state", assets.stateAssets);
        done();
      });
    }

    private function compareFrame():void {
      var after:BitmapData = frameNow();
      trace("frame after the restore equals the one before:", after.compare(before) === 0);
      Skylark.current.stage.removeChild(shown);
    }

    private function atlasTexts():void {
      trace("=== atlas texts");
      var texts:Array = [["bom", [0xEF, 0xBB, 0xBF, 0x3C, 0x61, 0x2F, 0x3E]], ["plain", [0x3C, 0x62, 0x2F, 0x3E]],
                         ["utf8", [0xEF, 0xBB, 0xBF, 0xC5, 0xBE, 0xC3, 0xA1, 0x62, 0x61]], ["two", [0x61, 0x62]],
                         ["empty", []], ["bomonly", [0xEF, 0xBB, 0xBF]]];
      install(texts);
      for each (var text:Array in texts) {
        var read:String = probe.text(text[0]);
        trace(text[0], "'" + read + "'", "length", read.length, read.length > 0 ? "first code " + read.charCodeAt(0) : "");
      }
    }

    // A collection of records ([name, bytes, kind], text records by default) and the padding fast
    // memory needs, installed as the level's.
    private function install(texts:Array):void {
      var bytes:ByteArray = new ByteArray();
      bytes.endian = Endian.LITTLE_ENDIAN;
      DataSaverBin.instance.end();
      var padding:Array = [];
      for (var i:int = 0; i < 1100; ++i) padding.push(0);
      texts.push(["_padding", padding]);
      for each (var text:Array in texts) {
        var kind:int = text.length > 2 ? text[2] : 2;
        bytes.writeByte(kind);
        bytes.writeByte(text[0].length);
        bytes.writeUTFBytes(text[0]);
        // A raw-pixel image's size counts its own field.
        bytes.writeInt(text[1].length + (kind == 1 ? 4 : 0));
        for each (var b:int in text[1]) bytes.writeByte(b);
      }
      texts.pop();
      DataSaverBin.instance.memoryba = bytes;
      ImageCollections.instance.indexMemoryD();
    }

    private function failures():void {
      trace("=== queues that cannot complete");
      var records:Array = [["garbage", [1, 2, 3, 4, 5, 6, 7, 8]]];
      install(records);
      var memory:ByteArray = DataSaverBin.instance.memoryba;
      var cases:Array = [["a missing record", "scena"], ["bytes that do not decode", "garbage"]];
      var done:Function = await();
      var runCase:Function = function():void {
        if (cases.length == 0) {
          // A record whose length runs past the collection.
          memory.position = DataSaverBin.instance.pAssetIndexDict["garbage"];
          memory.writeInt(1 << 20);
          trace("-- a record running past the collection");
          probe.decodes(["garbage"], function(arg:String):void { trace("never"); }, null);
          done();
          return;
        }
        var item:Array = cases.shift();
        trace("--", item[0]);
        probe.decodes([item[1]], function(arg:String):void { trace("never"); }, null);
        waitFrames(10, runCase);
      };
      runCase();
    }

    // Images whose turn fails, alone and queued first of two (so also decoded ahead of their turn):
    // the turn reports them as any other. "fine" is a 2 x 2 PNG; "broken" a 4 x 4 PNG whose header
    // reads and whose image data does not inflate. Run last, on the menu, where no level scene reads the
    // collection these records replace.
    private function failuresAhead():void {
      trace("=== images decoded ahead of their turn that cannot complete");
      var fine:Array = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
                        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D,
                        0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x10, 0x50, 0x30, 0xF8,
                        0x0F, 0xC2, 0x0C, 0x30, 0x06, 0x00, 0x2B, 0xB4, 0x05, 0x7D, 0x20, 0x5D, 0xF0, 0x5C, 0x00, 0x00,
                        0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82];
      var broken:Array = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
                          0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA9, 0xF1, 0x9E,
                          0x7E, 0x00, 0x00, 0x00, 0x06, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x1D,
                          0xCA, 0x7C, 0x9E, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82];
      install([["garbage", [1, 2, 3, 4, 5, 6, 7, 8]], ["fine", fine], ["broken", broken]]);
      var cases:Array = [["image data that does not decode", ["broken"]],
                         ["bytes that do not decode, queued first", ["garbage", "fine"]],
                         ["image data that does not decode, queued first", ["broken", "fine"]]];
      var done:Function = await();
      var runCase:Function = function():void {
        if (cases.length == 0) {
          done();
          return;
        }
        var item:Array = cases.shift();
        trace("--", item[0]);
        probe.decodes(item[1], function(arg:String):void { trace("never"); }, null);
        waitFrames(10, function():void {
          trace("decoded before:", probe.order.join(","));
          runCase();
        });
      };
      runCase();
    }

    private function ends():void {
      trace("=== ends");
      var assets:LevelAssets = LevelAssets.instance;
      assets.end();
      var left:int = 0;
      for (var code:String in assets.childrenDict) {
        if (assets.childrenDict[code] != null) left += 1;
      }
      trace("after end: state", assets.stateAssets, "images left in the table", left, "texture", assets.textures["scena"]);
      assets.end();
      trace("a second end: state", assets.stateAssets);
      var never:LevelAssets = new LevelAssets("AssetsNever", "01vstavani", ["scena", "scena2"]);
      never.end();
      trace("the end of a loader that never loaded: state", never.stateAssets);
    }

    // The developer tools' pack-building step, from a source folder in the home folder.
    private function collectPack():void {
      trace("=== collect");
      var store:DataSaverBin = DataSaverBin.instance;
      store.saveDirType = File.userDirectory.resolvePath("collect/");
      var names:Array = ["scena", "scena2", "scena3", "scena4", "scena5"];
      var table:LevelImageTable = LevelImageTable.of("01vstavani");
      writeAnimations(table);
      for (var i:int = 0; i < names.length; ++i) {
        // Noise, so that the pack is past fast memory's least block once its PNGs are in.
        var bitmap:BitmapData = new BitmapData(16 + i, 16, true, 0);
        bitmap.noise(i + 1);
        writeSource(names[i] + ".png", bitmap.encode(bitmap.rect, new PNGEncoderOptions()));
        var xml:ByteArray = new ByteArray();
        xml.writeUTFBytes('<TextureAtlas><SubTexture name="' + table.groups[i][0] + '0000" x="0" y="0" width="2" height="2" pivotX="1" pivotY="' + i + '"/></TextureAtlas>');
        writeSource(names[i] + ".xml", xml);
      }
      new LevelAssets("AssetsCollect", "01vstavani", names).collect();
      ImageCollections.instance.loadCollectionD("01vstavani");
      var reloaded:LevelAssets = new LevelAssets("AssetsReloaded", "01vstavani", names);
      reloaded.imagesFromCollection();
      var done:Function = await();
      reloaded.allLoadedAssetCallback = function(arg:String):void {
        reloaded.createImages();
        var image:Image = reloaded.childrenDict["o5"];
        trace("reloaded: scena5", reloaded.textures["scena5"].width, "x", reloaded.textures["scena5"].height,
              "image o5 pivot", image.pivotX, image.pivotY, "animations", DataSaverBin.instance.pAnimbaTF["s01_slon_statik"],
              DataSaverBin.instance.pAnimbaTF["s33_zisk"]);
        done();
      };
    }

    // Raw-pixel records (size, width, height, pixels) are decoded one after the other within the call.
    private function rawPixels():void {
      trace("=== raw-pixel records");
      var app:AppBase = AppBase.instance;
      app.IS_PNG = 0;
      var names:Array = ["scena", "scena2"];
      var records:Array = [];
      for (var i:int = 0; i < names.length; ++i) {
        var bitmap:BitmapData = new BitmapData(2 + i, 1, true, 0xFF102030 + i);
        var body:ByteArray = new ByteArray();
        body.endian = Endian.LITTLE_ENDIAN;
        body.writeInt(bitmap.width);
        body.writeInt(bitmap.height);
        // The pixels in the byte order of a new byte array, as the collect queue writes them.
        var pixelBytes:ByteArray = new ByteArray();
        bitmap.copyPixelsToByteArray(bitmap.rect, pixelBytes);
        body.writeBytes(pixelBytes);
        var bytes:Array = [];
        for (var k:int = 0; k < body.length; ++k) bytes.push(body[k]);
        records.push([names[i], bytes, 1]);
      }
      install(records);
      probe.decodes(names, function(arg:String):void {
        var pixels:Array = [];
        for (var i:int = 0; i < names.length; ++i) {
          var decoded:BitmapData = probe.bitmap(names[i]);
          pixels.push(names[i] + " " + decoded.width + "x" + decoded.height + " " + decoded.getPixel32(decoded.width - 1, 0).toString(16));
        }
        trace("raw-pixel images decoded:", pixels.join(", "));
      }, null);
      trace("both decoded within the call:", probe.bitmap("scena") != null && probe.bitmap("scena2") != null);
      app.IS_PNG = 1;
    }

    // Bad packs in turn, each opened by the game and then level 1 from a whole pack: one lacking the
    // scena3 image, one whose scena3 atlas text is cut off inside its first element (no XML).
    private function badPackThroughTheGame():void {
      var app:AppBase = AppBase.instance;
      var names:Array = ["scena", "scena2", "scena3", "scena4", "scena5"];
      // The level's sounds come from the bundle, as the packs are read from the home folder now.
      var sounds:String = "pondwick_sound_data/s01vstavani.bso";
      File.applicationDirectory.resolvePath(sounds).copyTo(File.userDirectory.resolvePath("collect/" + sounds), true);
      var wholeText:ByteArray = readSource("scena3.xml");
      var cutText:ByteArray = new ByteArray();
      cutText.writeBytes(wholeText, 0, 20);
      var packs:Array = [["a pack lacking scena3", ["scena", "scena2", "scena4", "scena5"], wholeText],
                         ["a pack whose scena3 atlas text is no XML", names, cutText]];
      var done:Function = await();
      var openNext:Function = function():void {
        if (packs.length == 0) {
          done();
          return;
        }
        var pack:Array = packs.shift();
        trace("=== the game opens level 1 from " + pack[0]);
        writeSource("scena3.xml", pack[2]);
        new LevelAssets("AssetsCollect", "01vstavani", pack[1]).collect();
        app.loadScene(1);
        waitFrames(30, function():void {
          trace("after the failed load: scene", app.sRoot.scene, "loader state", LevelAssets.instance.stateAssets);
          writeSource("scena3.xml", wholeText);
          new LevelAssets("AssetsCollect", "01vstavani", names).collect();
          app.loadScene(1);
          waitFor(function():Boolean { return app.sRoot.scene != null; }, function():void {
            trace("level 1 open again: loader state", LevelAssets.instance.stateAssets);
            openNext();
          });
        });
      };
      openNext();
    }

    // The level's animation files as the editor saves them, each one empty key frame: the level's
    // under its folder, the shared ones without.
    private static function writeAnimations(table:LevelImageTable):void {
      for each (var list:Array in [table.animations, table.sharedAnimations]) {
        for each (var name:String in list) {
          var bytes:ByteArray = new ByteArray();
          bytes.endian = Endian.LITTLE_ENDIAN;
          bytes.writeByte(name.length);
          bytes.writeUTFBytes(name);
          bytes.writeByte(1);
          bytes.writeShort(4);
          bytes.writeInt(0);
          bytes.writeInt(2);
          bytes.writeByte(0);
          bytes.writeByte(98);
          PackedAnimations.instance.saveAnimD(bytes, (list == table.animations ? "01_vstavani/" : "") + name, true);
        }
      }
    }

    private static function writeSource(name:String, bytes:ByteArray):void {
      var stream:FileStream = new FileStream();
      stream.open(sourceFile(name), FileMode.WRITE);
      stream.writeBytes(bytes);
      stream.close();
    }

    private static function readSource(name:String):ByteArray {
      var stream:FileStream = new FileStream();
      stream.open(sourceFile(name), FileMode.READ);
      var bytes:ByteArray = new ByteArray();
      stream.readBytes(bytes, 0, stream.bytesAvailable);
      stream.close();
      return bytes;
    }

    private static function sourceFile(name:String):File {
      return File.userDirectory.resolvePath("collect/assets_o/01_vstavani/_assets/" + name);
    }

    private function frameNow():BitmapData {
      return Skylark.current.stage.drawToBitmapData(null, false);
    }

    private function waitFor(ready:Function, then:Function):void {
      var check:Function = function(event:Event):void {
        if (!ready()) return;
        removeEventListener(Event.ENTER_FRAME, check);
        then();
      };
      addEventListener(Event.ENTER_FRAME, check);
    }

    private function waitFrames(count:int, then:Function):void {
      var left:int = count;
      waitFor(function():Boolean { return --left <= 0; }, then);
    }
  }
}

import lumio.display.BitmapData;
import lumio.display.Sprite;
import lumio.events.Event;
import lumio.utils.getTimer;

import pondwick.levels.assets.AssetBase;

// A loader exposing the base's queue and text reader, which notes each image as it lands in the
// bitmap table (its frame and virtual time).
class ProbeAssets extends AssetBase {
  public var order:Array = [];
  public var frames:Array = [];
  public var times:Array = [];
  private var frame:int = 0;
  private var watcher:Sprite = new Sprite();

  public function ProbeAssets() {
    super();
    watcher.addEventListener(Event.ENTER_FRAME, watch);
  }

  public function decodes(names:Array, callback:Function, argument:String):void {
    order = [];
    frames = [];
    times = [];
    allLoadedAssetCallback = callback;
    allLoadedAssetArgument = argument;
    resetBitmapDatas();
    resetLoaderQueue();
    for each (var name:String in names) addImageToQueue(name);
    loadQueue();
    watch(null);
  }

  public function bitmap(name:String):BitmapData { return bitmapDatas[name]; }

  public function text(name:String):String { return read8bitXmlText(name); }

  public function watch(event:Event):void {
    if (event != null) ++frame;
    for (var name:String in bitmapDatas) {
      if (order.indexOf(name) >= 0) continue;
      order.push(name);
      frames.push(frame);
      times.push(getTimer());
    }
  }
}
