// The compiled side of the pack reader fuzz targets: the input written as a file into a fresh folder
// and read there by the game's own loader, as the game reads the bundle. Each reader either indexes
// what it finds or ends with its console line; what it indexed must lie inside what it read, which
// the entry checks (a record outside its block throws out of the entry, failing the call).
//  - collection: the file as a zipped collection, then as a stored one, loaded and indexed in fast memory;
//  - sounds: the file as a sound collection, every sound handed to the sound manager;
//  - expansion: the file as an expansion pack, indexed, every entry read back at its size;
//  - animation: the file as a packed animation, inflated or as it is, appended to a collection that is
//    then padded to fast memory's least block and indexed.
package fuzzentry {
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ExpansionPack;
  import pondwick.core.ImageCollections;
  import pondwick.core.PackedAnimations;
  import pondwick.core.SoundCollections;

  public class PackReadersEntry {
    public static function collection(input:ByteArray):ByteArray {
      var folder:File = storeIn(["fuzz.bsc", "fuzz2.bsc"], input);
      var store:DataSaverBin = DataSaverBin.instance;
      var names:int = 0;
      for each (var zipped:uint in [1, 0]) {
        AppBase.instance.IS_ZIP = zipped;
        ImageCollections.instance.loadCollectionD("fuzz");
        names += checkedIndex(store);
      }
      store.end();
      return answer(folder, names);
    }

    public static function sounds(input:ByteArray):ByteArray {
      var folder:File = storeIn(["fuzz.bso"], input);
      SoundCollections.instance.loadSoundCollection("fuzz");
      return answer(folder, DataSaverBin.instance.soundmemoryba.length);
    }

    public static function expansion(input:ByteArray):ByteArray {
      var folder:File = storeIn(["fuzz.obb"], input);
      var pack:ExpansionPack = ExpansionPack.instance;
      var entries:int = 0;
      try {
        pack.indexOBBMemory(folder.resolvePath("fuzz.obb"));
      } catch (error:Error) {
        // A damaged pack stops its index with an error; the entries before it stay readable.
      }
      var entry:ByteArray = new ByteArray();
      for (var key:* in pack.OBBFileOffset) {
        var offset:Number = pack.OBBFileOffset[key];
        var size:Number = pack.OBBFileSize[key];
        if (offset < 0 || offset + size > input.length) throw new Error("entry " + key + " lies outside the pack");
        pack.readEntry(key, entry);
        if (entry.length != size) throw new Error("entry " + key + " read " + entry.length + " of " + size);
        entries += 1;
      }
      DataSaverBin.instance.fsOBB.close();
      return answer(folder, entries);
    }

    public static function animation(input:ByteArray):ByteArray {
      var folder:File = storeIn(["fuzz.bin"], input);
      var store:DataSaverBin = DataSaverBin.instance;
      var animations:PackedAnimations = PackedAnimations.instance;
      animations.loadAnimToCollection("fuzz", true);
      if (store.savememoryba.length == 0) animations.loadAnimToCollection("fuzz", false);
      // The padding record the generator writes: tag 2, no name, the length, zeros to 1,024 bytes.
      var block:ByteArray = store.savememoryba;
      block.position = block.length;
      var padding:int = Math.max(0, 1024 - block.length - 6);
      block.writeByte(2);
      block.writeByte(0);
      block.writeInt(padding);
      block.length += padding;
      var collection:ByteArray = new ByteArray();
      collection.writeBytes(block);
      store.resetVars();
      store.memoryba = collection;
      store.memoryba.endian = Endian.LITTLE_ENDIAN;
      var names:int = 0;
      try {
        ImageCollections.instance.indexMemoryD();
        names = checkedIndex(store);
      } catch (error:RangeError) {
        // A record running past the block ends the walk with this error.
        names = checkedIndex(store);
      }
      store.end();
      return answer(folder, names);
    }

    // A fresh folder holding the input under each name, made the store's folder of every pack kind.
    private static function storeIn(names:Array, input:ByteArray):File {
      var folder:File = File.createTempDirectory();
      var stream:FileStream = new FileStream();
      for each (var name:String in names) {
        stream.open(folder.resolvePath(name), FileMode.WRITE);
        stream.writeBytes(input);
        stream.close();
      }
      var store:DataSaverBin = DataSaverBin.instance;
      store.saveDirType = folder;
      store.dataDirName = "";
      store.soundDirName = "";
      store.fs = new FileStream();
      store.fsOBB = new FileStream();
      store.resetVars();
      store.resetVarsSound();
      return folder;
    }

    // The number of records indexed, each of which must lie inside the block.
    private static function checkedIndex(store:DataSaverBin):int {
      var length:int = store.memoryba.length;
      var names:int = 0;
      for (var name:* in store.pAssetIndexDict) {
        var at:int = store.pAssetIndexDict[name];
        if (at < 0 || at > length) throw new Error("record " + name + " indexed at " + at + " of " + length);
        names += 1;
      }
      for (name in store.pAnimbaHeads) {
        var head:int = store.pAnimbaHeads[name];
        if (head < 0 || head > length) throw new Error("animation " + name + " has its frames at " + head + " of " + length);
      }
      return names;
    }

    private static function answer(folder:File, count:int):ByteArray {
      folder.deleteDirectory(true);
      var result:ByteArray = new ByteArray();
      result.writeInt(count);
      return result;
    }
  }
}
