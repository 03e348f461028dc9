// A scene's sound collection: records of MP3 files, each the tag 3, the name (uint16 length, UTF-8),
// an int32 length and the file's bytes, big-endian. Loading hands every sound by name to the sound
// manager and keeps nothing once it returns; the developer tools build collections from single files.
package pondwick.core {
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.utils.ByteArray;

  import quenby.utils.Console;

  public class SoundCollections {
    private static var _instance:SoundCollections;

    public static function get instance():SoundCollections {
      if (_instance == null) _instance = new SoundCollections();
      return _instance;
    }

    private static function soundFile(path:String):File {
      var store:DataSaverBin = DataSaverBin.instance;
      return store.saveDirType.resolvePath(store.soundDirName + path);
    }

    // Reads the named collection and hands each of its sounds to the sound manager. A record running
    // past the end ends the load with its message line; the sounds handed over before it stay.
    public function loadSoundCollection(name:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var console:Console = Console.instance;
      console.write("loadSoundCollection:" + name);
      try {
        var bytes:ByteArray = new ByteArray();
        var key:String = store.soundDirName + name + ".bso";
        if (AppBase.instance.IS_OBB != 0) {
          var pack:ExpansionPack = ExpansionPack.instance;
          console.write("OBB SREAD FOR PATH:" + pack.OBBfile.nativePath);
          console.write("OBB SREAD FOR PATH:" + key);
          console.write("OBB SREAD FOR PATH 2:" + key + " " + pack.OBBFileOffset[key]);
          console.write("OBB SREAD FOR PATH 2:" + key + " " + pack.OBBFileSize[key]);
          pack.readEntry(key, bytes);
          console.write("OBB readBytes:" + bytes.length);
        } else {
          store.fileSlot = soundFile(name + ".bso");
          store.fs.open(store.fileSlot, FileMode.READ);
          store.fs.readBytes(bytes, 0, store.fs.bytesAvailable);
          store.fs.close();
        }
        store.soundmemoryba.clear();
        store.soundmemoryba.position = 0;
        store.soundmemoryba.writeBytes(bytes);
        indexSoundMemory();
      } catch (error:Error) {
        DataSaverBin.reportFailure("ERROR DataSaverBin loadSoundCollection. bad file permissions?", error);
      }
    }

    public function indexSoundMemory():void {
      DataSaverBin.instance.soundmemoryba.position = 0;
      indexSoundMemoryPart();
    }

    // Hands over the records from the buffer's position to its end, then empties the buffer. A
    // negative length raises the buffer's end-of-file error, as a record running past the end does.
    public function indexSoundMemoryPart():void {
      var buffer:ByteArray = DataSaverBin.instance.soundmemoryba;
      var sounds:SoundManager = SoundManager.instance;
      while (buffer.position != buffer.length) {
        if (buffer.readByte() != 3) {
          Console.instance.write("INDEXMEMORY NOCALL ERROR");
          buffer.clear();
          return;
        }
        var name:String = buffer.readUTF();
        var length:int = buffer.readInt();
        if (length < 0 || length > buffer.bytesAvailable) {
          throw new RangeError("The sound " + name + " of " + length + " bytes runs past the end of the collection.");
        }
        var sound:ByteArray = new ByteArray();
        buffer.readBytes(sound, 0, length);
        sounds.loadSound(name, sound, length);
        sound.clear();
      }
      buffer.clear();
    }

    // Appends the MP3 file <sound folder>/<name>.mp3 as one record of the collection being built.
    public function loadSoundToCollection(name:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      try {
        store.fileSlot = soundFile(name + ".mp3");
        store.fs.open(store.fileSlot, FileMode.READ);
        var bytes:ByteArray = new ByteArray();
        store.fs.readBytes(bytes, 0, store.fs.bytesAvailable);
        store.savesoundmemoryba.writeByte(3);
        store.savesoundmemoryba.writeUTF(name);
        store.savesoundmemoryba.writeInt(bytes.length);
        store.savesoundmemoryba.writeBytes(bytes);
        store.fs.close();
        bytes.clear();
      } catch (error:Error) {
        DataSaverBin.reportFailure("ERROR loadAnimToCollection loadSlot. bad file permissions?  ", error);
      }
    }

    public function collectSoundAndSave(name:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var console:Console = Console.instance;
      console.write("collectSoundAndSave " + name);
      try {
        store.fileSlot = soundFile(name + ".bso");
        store.fs.open(store.fileSlot, FileMode.WRITE);
        store.fs.writeBytes(store.savesoundmemoryba);
        store.fs.close();
        console.write("DataSaverBin collectSoundAndSave. savememoryba length:" + store.savesoundmemoryba.length);
        store.savesoundmemoryba.clear();
      } catch (error:Error) {
        DataSaverBin.reportFailure("ERROR DataSaverBin collectSoundAndSave. bad file permissions?", error);
      }
    }
  }
}
