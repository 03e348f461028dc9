// A scene's image collection: one file of records (images, atlas texts, packed tree animations)
// inflated into the store's block `memoryba`, installed as the application domain's fast memory and
// indexed by record name into the store's four dictionaries. Each record is a tag byte (1 image,
// 2 text, 3 animation), a name (length byte, one byte per character code) and a body; all integers
// little-endian. The developer tools build collections in the store's `savememoryba` and save them.
package pondwick.core {
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.system.ApplicationDomain;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;
  import vex2.intrinsics.memory.*;

  import quenby.utils.Console;

  public class ImageCollections {
    private static var _instance:ImageCollections;

    // The read offset of the index walk in the fast-memory block.
    public var _hp:int = 0;

    public static function get instance():ImageCollections {
      if (_instance == null) _instance = new ImageCollections();
      return _instance;
    }

    // The collection's file: zipped collections are "<name>.bsc", stored ones "<name>2.bsc".
    public static function collectionFile(name:String):File {
      var store:DataSaverBin = DataSaverBin.instance;
      var zipped:Boolean = AppBase.instance.IS_ZIP != 0;
      return store.saveDirType.resolvePath(store.dataDirName + name + (zipped ? ".bsc" : "2.bsc"));
    }

    // Loads, installs and indexes the named collection in place of the previous one. A failure (no
    // file, a stream that does not inflate, one shorter than fast memory's least block, a record
    // running past the end) ends it with one console line; what was indexed before it stays.
    public function loadCollectionD(name:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var app:AppBase = AppBase.instance;
      var opened:Boolean = false;
      try {
        // The installed block cannot be emptied while fast memory holds it.
        ApplicationDomain.currentDomain.domainMemory = null;
        store.resetVars();
        var bytes:ByteArray = new ByteArray();
        if (app.IS_OBB != 0) {
          ExpansionPack.instance.readEntry(store.dataDirName + name + ".bsc", bytes);
        } else {
          store.fileSlot = collectionFile(name);
          store.fs.open(store.fileSlot, FileMode.READ);
          opened = true;
          store.fs.readBytes(bytes, 0, store.fs.bytesAvailable);
        }
        installCollection(bytes);
      } catch (error:Error) {
        Console.instance.write("ERROR DataSaverBin " + error.getStackTrace());
      }
      if (opened) store.fs.close();
    }

    // Makes the bytes of a collection's file the block, inflated when zipped, and installs and indexes it.
    public function installCollection(bytes:ByteArray):void {
      if (AppBase.instance.IS_ZIP != 0) bytes.inflate();
      // The read stream becomes the block (the emptied block would only receive a copy of it).
      bytes.endian = Endian.LITTLE_ENDIAN;
      DataSaverBin.instance.memoryba = bytes;
      indexMemoryD();
    }

    // Installs the block as fast memory (a block shorter than 1,024 bytes is refused) and indexes it.
    public function indexMemoryD():void {
      var store:DataSaverBin = DataSaverBin.instance;
      store.memoryba.position = 0;
      _hp = 0;
      ApplicationDomain.currentDomain.domainMemory = store.memoryba;
      indexMemoryPartD();
    }

    // Indexes the records from `_hp` to the end of the block. A negative length, or a record whose end
    // lies past the block or not after its start, raises a range error: the walk would otherwise run
    // off the block, back over indexed records or round for ever. An unknown tag stops the walk with
    // its own line.
    public function indexMemoryPartD():void {
      var store:DataSaverBin = DataSaverBin.instance;
      var lengthHoldsItself:Boolean = AppBase.instance.IS_PNG == 0;
      var end:int = store.memoryba.length;
      while (_hp != end) {
        var start:int = _hp;
        var tag:int = li8(_hp);
        _hp += 1;
        var name:String;
        if (tag == 1 || tag == 2) {
          name = read8bitTextDomain();
          store.pAssetIndexDict[name] = _hp;
          // The pixel form's length counts itself; PNG files and texts follow their length.
          var length:int = li32(_hp);
          moveTo(start, _hp + (tag == 1 && lengthHoldsItself ? 0 : 4), length, end);
        } else if (tag == 3) {
          name = read8bitTextDomain();
          store.pAssetIndexDict[name] = _hp;
          store.pAnimbaRates[name] = li8(_hp);
          _hp += 1;
          var frames:int = li16(_hp) >> 2;
          store.pAnimbaTF[name] = frames;
          _hp += frames * 4 + 2;
          var data:int = li32(_hp);
          store.pAnimbaHeads[name] = _hp + 4;
          moveTo(start, _hp + 4, data, end);
        } else {
          Console.instance.write("---indexMemoryPart NOCALL ERROR " + tag + " / " + store.memoryba.position);
          return;
        }
      }
    }

    // Moves the walk past the record at `start` whose last part, of `length` bytes, begins at `body`.
    private function moveTo(start:int, body:int, length:int, end:int):void {
      var next:Number = body + length;
      if (length < 0 || next <= start || next > end) {
        throw new RangeError("The record at " + start + " ends at " + next + ", outside the block of " + end + " bytes.");
      }
      _hp = next;
    }

    // A name at `_hp`: its length byte, then one byte per character code.
    public function read8bitTextDomain():String {
      var length:int = li8(_hp);
      _hp += 1;
      var name:String = "";
      for (var i:int = 0; i < length; ++i) {
        name += String.fromCharCode(li8(_hp));
        _hp += 1;
      }
      return name;
    }

    // Writes the records collected in `savememoryba` as the named collection, deflated when zipped.
    public function collectAndSave(name:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var console:Console = Console.instance;
      console.write("collectAndSave :" + name);
      try {
        store.fileSlot = collectionFile(name);
        store.fs.open(store.fileSlot, FileMode.WRITE);
        if (AppBase.instance.IS_ZIP != 0) store.savememoryba.deflate();
        store.fs.writeBytes(store.savememoryba);
        store.fs.close();
        console.write("DataSaverBin collectAndSave. savememoryba length:" + store.savememoryba.length);
        store.savememoryba.clear();
      } catch (error:Error) {
        DataSaverBin.reportFailure("ERROR DataSaverBin collectAndSave. bad file permissions?", error);
      }
    }

    // Reads a source file of the tools whole and hands it over: callBack(name, bytes), which must copy
    // what it keeps.
    public function loadTempFile(name:String, path:String, callBack:Function):void {
      loadSource(name, path, callBack, "ERROR DataSaverBin loadTempFile. bad file permissions?");
    }

    public function loadTempXmlFile(name:String, path:String, callBack:Function):void {
      loadSource(name, path, callBack, "ERROR DataSaverBin loadTempXmlFile. bad file permissions?");
    }

    private function loadSource(name:String, path:String, callBack:Function, failure:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      try {
        store.fileSlot = store.saveDirType.resolvePath(store.textureDataDirName + path);
        store.fs.open(store.fileSlot, FileMode.READ);
        var bytes:ByteArray = new ByteArray();
        store.fs.readBytes(bytes, 0, store.fs.bytesAvailable);
        callBack(name, bytes);
        store.fs.close();
        bytes.clear();
      } catch (error:Error) {
        DataSaverBin.reportFailure(failure, error);
      }
    }

    public function getImageURLPath(path:String):String {
      var store:DataSaverBin = DataSaverBin.instance;
      return store.saveDirType.resolvePath(store.textureDataDirName + path).url;
    }
  }
}
