// The save-slot files of the file store on the application's storage: missing and empty slots, text
// beyond ASCII, a slot saved twice, names holding "/", the byte-array read, the error lines of a
// slot whose file cannot be written or read, and the folder tables by edition and platform. The
// wrapper's python3 then reads the files the run left.
package {
  import lumio.display.Sprite;
  import lumio.filesystem.File;
  import lumio.utils.ByteArray;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import quenby.utils.Console;

  import testsupport.show;

  public class slot_files extends Sprite {
    public function slot_files() {
      var store:DataSaverBin = DataSaverBin.instance;
      store.init();
      Console.echo = true;
      trace("slots under storage:", store.saveSlotsDirType.nativePath == File.applicationStorageDirectory.nativePath,
            show(store.saveSlotsDirName));

      var calls:int = 0;
      store.loadSlotTxt("level", function(text:String):void { ++calls; trace("never saved:", show(text)); });
      trace("callbacks:", calls, "bytes:", show(store.loadSlotTxtByteArray("level")));

      store.saveSlotTxt("", "empty");
      store.loadSlotTxt("empty", function(text:String):void { trace("empty slot:", show(text)); });
      trace("empty slot bytes:", store.loadSlotTxtByteArray("empty").length);

      store.saveSlotTxt("first:1;longer:text", "level");
      store.saveSlotTxt("žluťoučký:kůň;雪:☃", "level");
      store.loadSlotTxt("level", function(text:String):void { trace("saved twice:", show(text)); });
      var bytes:ByteArray = store.loadSlotTxtByteArray("level");
      trace("bytes:", bytes.length, "first", bytes[0].toString(16), "position", bytes.position);

      store.saveSlotTxt("deep", "a/b/inner");
      store.loadSlotTxt("a/b/inner", function(text:String):void { trace("nested slot:", show(text)); });

      // A folder in the place of a slot's file: neither written nor read, the callback never called.
      store.saveSlotTxt("x", "blocked.sav/inner");
      store.saveSlotTxt("y", "blocked");
      store.loadSlotTxt("blocked", function(text:String):void { trace("blocked called back"); });
      trace("blocked bytes:", store.loadSlotTxtByteArray("blocked").length);

      // A callback that throws ends the load with its message, the file closed.
      store.loadSlotTxt("level", function(text:String):void { throw new Error("callback failed"); });
      store.loadSlotTxt("empty", function(text:String):void { trace("next load:", show(text)); });

      Console.echo = false;
      var app:AppBase = AppBase.instance;
      var home:String = File.userDirectory.nativePath;
      for each (var os:String in ["mac", "win", "and"]) {
        for each (var tawny:uint in [1, 0]) {
          app.os = os;
          app.IS_TAWNY = tawny;
          store.init();
          var base:String = store.saveSlotsDirType.nativePath == home ? "home" : "storage";
          trace(os, tawny, base, show(store.saveSlotsDirName), show(store.dataDirName), show(store.menuDirName),
                show(store.soundDirName), show(store.textureDataDirName), show(store.obbDirName));
        }
      }
      trace("mac level file:", store.saveSlotsDirType.resolvePath(
          "Library/Application Support/Fernmoss Design/PONDWICK/level.sav").exists);
      app.os = "mac";
      store.init();
      store.saveSlotTxt("mac", "level");
      trace("mac level file:", File.userDirectory.resolvePath(
          "Library/Application Support/Fernmoss Design/PONDWICK/level.sav").exists);
      trace("packs:", store.saveDirType.nativePath == File.applicationDirectory.nativePath,
            "memory", store.memoryba.endian, store.soundmemoryba.endian);
      app.IS_DEBUG = 1;
      store.init();
      trace("developer packs:", store.saveDirType.nativePath ==
            File.documentsDirectory.resolvePath("_pondwick_workspace/Pondwick_library/").nativePath);
    }
  }
}
