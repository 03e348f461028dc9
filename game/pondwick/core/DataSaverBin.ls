// The game's one file store: the folders of its packs and of its save slots, the shared file stream,
// the image loader and the byte buffers the pack readers fill (they come with the packs), and the
// save-slot files. A slot named
// N is the UTF-8 text file <slot folder>/N.sav, nothing before or after the text. Every operation
// that opens a file runs under one guard: an error ends it with its message line and the error's
// details on the console, never reaching the caller.
package pondwick.core {
  import lumio.display.Loader;
  import lumio.events.EventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.utils.ByteArray;
  import lumio.utils.Dictionary;
  import lumio.utils.Endian;

  import quenby.utils.Console;

  public class DataSaverBin extends EventDispatcher {
    private static var _instance:DataSaverBin;

    public var saveDirType:File;
    public var dataDirName:String;
    public var soundDirName:String;
    public var menuDirName:String;
    public var textureDataDirName:String;
    public var obbDirName:String;
    public var saveSlotsDirType:File;
    public var saveSlotsDirName:String;
    public var fileSlot:File;

    public var fs:FileStream;
    public var fsOBB:FileStream;
    public var loader:Loader;
    public var context:LoaderContext;

    public var memoryba:ByteArray;
    public var savememoryba:ByteArray;
    public var soundmemoryba:ByteArray;
    public var savesoundmemoryba:ByteArray;
    public var saveobbmemoryba:ByteArray;

    public var pAssetIndexDict:Dictionary;
    public var pAnimbaRates:Dictionary;
    public var pAnimbaTF:Dictionary;
    public var pAnimbaHeads:Dictionary;

    public static function get instance():DataSaverBin {
      if (_instance == null) _instance = new DataSaverBin();
      return _instance;
    }

    public function init():void {
      var app:AppBase = AppBase.instance;
      // The graphics folders by edition.
      var tawny:Boolean = app.IS_TAWNY != 0;
      dataDirName = tawny ? "pondwick_graphics_o/" : "pondwick_graphics_data/";
      soundDirName = "pondwick_sound_data/";
      menuDirName = tawny ? "pondwick_graphics_o/_menu/" : "pondwick_graphics_data/_menu/";
      obbDirName = "";
      textureDataDirName = tawny ? "assets_o/" : "assets/";
      // The packs: the developer's workspace in developer mode, else the installed application.
      saveDirType = app.IS_DEBUG != 0 ? File.documentsDirectory.resolvePath("_pondwick_workspace/Pondwick_library/")
                                      : File.applicationDirectory;
      Console.instance.write("saveDirType:" + saveDirType.nativePath);
      // The slots: the desktops' user folders, else the application's private storage.
      if (app.os == "mac") {
        saveSlotsDirType = File.userDirectory;
        saveSlotsDirName = "Library/Application Support/Fernmoss Design/PONDWICK/";
      } else if (app.os == "win") {
        saveSlotsDirType = File.userDirectory;
        saveSlotsDirName = "AppData/Roaming/Fernmoss-Design.PONDWICK/";
      } else {
        saveSlotsDirType = File.applicationStorageDirectory;
        saveSlotsDirName = "Pondwick/";
      }
      fs = new FileStream();
      fsOBB = new FileStream();
      fs.addEventListener(IOErrorEvent.IO_ERROR, fsIOErrorHandler);
      loader = new Loader();
      context = new LoaderContext(false, ApplicationDomain.currentDomain);
      resetVars();
      resetVarsSound();
    }

    // Releases the loaded image collection: the fast-memory block and the index of its records.
    public function end():void {
      ApplicationDomain.currentDomain.domainMemory = null;
      memoryba.clear();
      memoryba.position = 0;
      newIndexes();
    }

    public function resetVars():void {
      memoryba = emptied(memoryba);
      memoryba.endian = Endian.LITTLE_ENDIAN;
      savememoryba = emptied(savememoryba);
      savememoryba.endian = Endian.LITTLE_ENDIAN;
      saveobbmemoryba = emptied(saveobbmemoryba);
      saveobbmemoryba.endian = Endian.LITTLE_ENDIAN;
      newIndexes();
    }

    // The sound buffers keep the byte array's own order, big-endian.
    public function resetVarsSound():void {
      soundmemoryba = emptied(soundmemoryba);
      savesoundmemoryba = emptied(savesoundmemoryba);
    }

    private static function emptied(buffer:ByteArray):ByteArray {
      if (buffer == null) return new ByteArray();
      buffer.clear();
      buffer.position = 0;
      return buffer;
    }

    private function newIndexes():void {
      pAssetIndexDict = new Dictionary();
      pAnimbaRates = new Dictionary();
      pAnimbaTF = new Dictionary();
      pAnimbaHeads = new Dictionary();
    }

    // Writes the slot's file, replacing what it held; its folder is made when missing.
    public function saveSlotTxt(data:String, path:String):void {
      try {
        if (AppBase.instance.IS_MARROWBY_LOGIN != 0) {
          var root:* = AppBase.instance.globalRoot;
          root.saveData(data);
        }
        fileSlot = slotFile(path);
        fs.open(fileSlot, FileMode.WRITE);
        fs.writeUTFBytes(data);
        fs.close();
      } catch (error:Error) {
        reportFailure("ERROR DataSaverBin saveSlotCurrent. bad file permissions?", error);
      }
    }

    // Calls back with the slot's text, or with null when the slot was never saved.
    public function loadSlotTxt(path:String, callBack:Function):void {
      try {
        fileSlot = slotFile(path);
        if (!fileSlot.exists) {
          callBack(null);
          return;
        }
        fs.open(fileSlot, FileMode.READ);
        var text:String = fs.readUTFBytes(fs.bytesAvailable);
        // The callback may start another operation of the store, which then owns the stream.
        fs.close();
        callBack(text);
      } catch (error:Error) {
        reportFailure("ERROR DataSaverBin loadSlotTxt. bad file permissions?", error);
      }
    }

    // The slot's bytes; null when the slot was never saved, what was read so far after an error.
    public function loadSlotTxtByteArray(path:String):ByteArray {
      var bytes:ByteArray = new ByteArray();
      try {
        fileSlot = slotFile(path);
        if (!fileSlot.exists) return null;
        fs.open(fileSlot, FileMode.READ);
        fs.readBytes(bytes, 0, fs.bytesAvailable);
        fs.close();
      } catch (error:Error) {
        reportFailure("ERROR DataSaverBin loadSlotCurrent. bad file permissions?", error);
      }
      return bytes;
    }

    public function fsIOErrorHandler(event:IOErrorEvent):void {
      Console.instance.write("DATASAVER IO ERROR. bad file permissions??");
    }

    private function slotFile(path:String):File {
      return saveSlotsDirType.resolvePath(saveSlotsDirName + path + ".sav");
    }

    public static function reportFailure(line:String, error:Error):void {
      var console:Console = Console.instance;
      console.write(line);
      console.write("ERROR :" + error.message);
      console.write("ERROR :" + error.name);
    }
  }
}
