// The expansion pack: the scene packs (image and sound collections) in one file of entries, each a
// name (uint16 length, UTF-8), a uint32 length and the packed file's bytes unchanged, little-endian.
// Indexing records every entry's data offset and size by name; the collection loaders then read an
// entry in place of a file of its own. Offsets and sizes are kept as Numbers: a pack past 2 GB has
// offsets an int cannot hold.
package pondwick.core {
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.utils.ByteArray;
  import lumio.utils.Dictionary;
  import lumio.utils.Endian;

  import quenby.utils.Console;

  public class ExpansionPack {
    private static var _instance:ExpansionPack;

    public var OBBfile:File;
    // Entry name to the absolute offset of its data in the pack, and to its length.
    public var OBBFileOffset:Dictionary = new Dictionary();
    public var OBBFileSize:Dictionary = new Dictionary();

    public static function get instance():ExpansionPack {
      if (_instance == null) _instance = new ExpansionPack();
      return _instance;
    }

    // Opens the pack and records every entry; a second pack adds its entries over equal names. The
    // stream stays open for the entries' reads. An entry whose data runs past the pack's end raises
    // a range error to the caller, as a pack that cannot be opened does.
    public function indexOBBMemory(file:File):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var console:Console = Console.instance;
      console.write("indexOBBMemory file:" + file);
      OBBfile = file;
      try {
        store.fsOBB.open(file, FileMode.READ);
      } catch (error:Error) {
        store.fsOBB = null;
        throw error;
      }
      store.fsOBB.endian = Endian.LITTLE_ENDIAN;
      indexEntries(store.fsOBB);
    }

    // Records the entries from the stream's position to its end: the pack's file, or its bytes in a
    // byte array (both read alike).
    public function indexEntries(stream:*):void {
      var console:Console = Console.instance;
      while (stream.bytesAvailable > 0) {
        var name:String = stream.readUTF();
        var length:Number = stream.readUnsignedInt();
        console.write("start:" + stream.position + " / " + stream.bytesAvailable);
        if (length > stream.bytesAvailable) {
          throw new RangeError("The entry " + name + " of " + length + " bytes runs past the end of the pack.");
        }
        var offset:Number = stream.position;
        OBBFileOffset[name] = offset;
        OBBFileSize[name] = length;
        console.write(name + " / " + offset + " SiZE: " + length);
        stream.position = offset + length;
        console.write("end:" + stream.position + " / " + stream.bytesAvailable);
      }
    }

    // Reads the named entry's bytes into `into`, from its position 0.
    public function readEntry(key:String, into:ByteArray):void {
      var store:DataSaverBin = DataSaverBin.instance;
      if (store.fsOBB == null) store.fsOBB = new FileStream();
      store.fsOBB.open(OBBfile, FileMode.READ);
      store.fsOBB.endian = Endian.LITTLE_ENDIAN;
      into.clear();
      store.fsOBB.position = OBBFileOffset[key];
      store.fsOBB.readBytes(into, 0, OBBFileSize[key]);
      into.position = 0;
    }

    // Appends the file at `path` (under the store's folder) as one entry named `path`.
    public function loadFileToOBB(path:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      store.fileSlot = store.saveDirType.resolvePath(store.obbDirName + path);
      appendFile(path, store.fileSlot);
    }

    // Appends every file of the folder `path` (ending in "/") of the user's documents, each named
    // `path` + its file name, in the folder listing's order.
    public function loadDirToOBB(path:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var console:Console = Console.instance;
      console.write("path:" + path);
      console.write("obbDirName:" + store.obbDirName);
      store.saveDirType = File.documentsDirectory.resolvePath(store.obbDirName + path);
      for each (var item:File in store.saveDirType.getDirectoryListing()) {
        if (item.extension == "DS_Store") continue;
        console.write("file:" + item.nativePath);
        appendFile(path + item.name, item);
      }
    }

    private function appendFile(name:String, file:File):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var bytes:ByteArray = new ByteArray();
      store.fs.open(file, FileMode.READ);
      store.fs.readBytes(bytes, 0, store.fs.bytesAvailable);
      store.saveobbmemoryba.writeUTF(name);
      store.saveobbmemoryba.writeUnsignedInt(bytes.length);
      Console.instance.write("loadFileToOBB path:" + name + " / L:" + bytes.length + " / P:" + store.saveobbmemoryba.position);
      store.saveobbmemoryba.writeBytes(bytes);
      store.fs.close();
      bytes.clear();
    }

    // Writes the pack built so far as <name>.obb in the user's documents folder.
    public function collectOBBAndSave(name:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var console:Console = Console.instance;
      console.write("collectSoundAndSave " + name);
      store.saveDirType = File.documentsDirectory;
      store.fileSlot = store.saveDirType.resolvePath(store.obbDirName + name + ".obb");
      if (store.fsOBB == null) store.fsOBB = new FileStream();
      store.fsOBB.open(store.fileSlot, FileMode.WRITE);
      store.fsOBB.writeBytes(store.saveobbmemoryba);
      store.fsOBB.close();
      console.write("DataSaverBin saveobbmemoryba. saveobbmemoryba length:" + store.saveobbmemoryba.length);
      store.saveobbmemoryba.clear();
    }
  }
}
