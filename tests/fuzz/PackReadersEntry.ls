// The compiled side of the pack reader fuzz targets: the input as the bytes of a pack file, handed to
// the game's loader at the step after its file read (the script host has no file system). Without a
// player the application domain's fast memory is its built-in 1,024 bytes: a collection is written
// into them (one that does not fit is passed over) and indexed there by the loader's walk. Each
// reader either indexes what it finds or stops with an error, as the loaders' own catch sees it; what
// it indexed must lie inside what it read, which the entry checks (a record outside its block throws
// out of the entry, failing the call).
//  - collection: the bytes as a zipped collection, then as a stored one, in fast memory and indexed;
//  - sounds: the bytes as a sound collection, every sound handed to the sound manager;
//  - expansion: the bytes as an expansion pack, its entries indexed;
//  - animation: the bytes as a packed animation file, inflated or as it is, appended to a collection
//    that is then padded to fast memory's least block and indexed.
package fuzzentry {
  import lumio.utils.ByteArray;
  import lumio.utils.Dictionary;
  import lumio.utils.Endian;

  import pondwick.core.DataSaverBin;
  import pondwick.core.ExpansionPack;
  import pondwick.core.ImageCollections;
  import pondwick.core.PackedAnimations;
  import pondwick.core.SoundCollections;

  public class PackReadersEntry {
    public static function collection(input:ByteArray):ByteArray {
      var names:int = 0;
      for each (var zipped:Boolean in [true, false]) {
        var bytes:ByteArray = new ByteArray();
        bytes.writeBytes(input);
        try {
          if (zipped) bytes.inflate();
        } catch (error:Error) {
          continue;
        }
        names += indexed(bytes);
      }
      return answer(names);
    }

    public static function sounds(input:ByteArray):ByteArray {
      var store:DataSaverBin = fresh();
      store.soundmemoryba.writeBytes(input);
      try {
        SoundCollections.instance.indexSoundMemory();
      } catch (error:Error) {
        // A record past the end, or a negative length.
      }
      return answer(store.soundmemoryba.length);
    }

    public static function expansion(input:ByteArray):ByteArray {
      fresh();
      var pack:ExpansionPack = ExpansionPack.instance;
      pack.OBBFileOffset = new Dictionary();
      pack.OBBFileSize = new Dictionary();
      input.endian = Endian.LITTLE_ENDIAN;
      input.position = 0;
      try {
        pack.indexEntries(input);
      } catch (error:Error) {
        // A name or length cut short, or an entry past the end; the entries before it stay.
      }
      var entries:int = 0;
      for (var key:* in pack.OBBFileOffset) {
        var offset:Number = pack.OBBFileOffset[key];
        var size:Number = pack.OBBFileSize[key];
        if (offset < 0 || size < 0 || offset + size > input.length) throw new Error("entry " + key + " lies outside the pack");
        entries += 1;
      }
      return answer(entries);
    }

    public static function animation(input:ByteArray):ByteArray {
      var store:DataSaverBin = fresh();
      var animations:PackedAnimations = PackedAnimations.instance;
      for each (var inflated:Boolean in [true, false]) {
        var bytes:ByteArray = new ByteArray();
        bytes.writeBytes(input);
        try {
          animations.appendAnimation(bytes, inflated);
          break;
        } catch (error:Error) {
          // Not deflated: appended as it is.
        }
      }
      // The padding record the generator writes: tag 2, no name, the length, zeros to 1,024 bytes.
      var block:ByteArray = store.savememoryba;
      var padding:int = Math.max(0, 1024 - block.length - 6);
      block.writeByte(2);
      block.writeByte(0);
      block.writeInt(padding);
      block.length += padding;
      var collection:ByteArray = new ByteArray();
      collection.writeBytes(block);
      return answer(indexed(collection));
    }

    // The collection copied into fast memory's built-in block and walked there by the loader; the
    // number of records it indexed, each of which must lie inside the block.
    private static function indexed(bytes:ByteArray):int {
      if (bytes.length > 1024) return 0;
      bytes.length = 1024;
      FastMemoryBlock.fill(bytes);
      var store:DataSaverBin = fresh();
      bytes.endian = Endian.LITTLE_ENDIAN;
      store.memoryba = bytes;
      var walk:ImageCollections = ImageCollections.instance;
      walk._hp = 0;
      try {
        walk.indexMemoryPartD();
      } catch (error:RangeError) {
        // A record past the block ends the walk; the records before it stay indexed.
      }
      return checkedIndex(store);
    }

    private static function fresh():DataSaverBin {
      var store:DataSaverBin = DataSaverBin.instance;
      store.resetVars();
      store.resetVarsSound();
      return store;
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

    private static function answer(count:int):ByteArray {
      var result:ByteArray = new ByteArray();
      result.writeInt(count);
      return result;
    }
  }
}
