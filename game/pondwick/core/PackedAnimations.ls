// The editor's packed animation files (<graphics folder>/<path>.bin: a tag-3 collection record
// without its tag, deflated), appended to the collection being built; the menu pack (menu.bin: the
// menu and achievements sheets, 2048 x 2048 pixels each, ARGB most significant byte first); and the
// menu's PNG pictures, decoded through the store's loader for a callback.
package pondwick.core {
  import lumio.display.Bitmap;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.utils.ByteArray;

  import quenby.utils.Console;

  public class PackedAnimations {
    private static var _instance:PackedAnimations;
    public var loaderCallBack:Function;

    public static function get instance():PackedAnimations {
      if (_instance == null) _instance = new PackedAnimations();
      return _instance;
    }

    private static function graphicsFile(path:String):File {
      var store:DataSaverBin = DataSaverBin.instance;
      return store.saveDirType.resolvePath(store.dataDirName + path);
    }

    public function saveAnimD(data:ByteArray, path:String, doDeflate:Boolean = false):void {
      var store:DataSaverBin = DataSaverBin.instance;
      try {
        store.fileSlot = graphicsFile(path + ".bin");
        var copy:ByteArray = new ByteArray();
        copy.writeBytes(data);
        if (doDeflate) copy.deflate();
        store.fs.open(store.fileSlot, FileMode.WRITE);
        store.fs.writeBytes(copy);
        store.fs.close();
        copy.clear();
      } catch (error:Error) {
        DataSaverBin.reportFailure("ERROR DataSaverBin saveBinarySlot. bad file permissions?", error);
      }
    }

    public function saveAnim3(data:ByteArray, path:String, doDeflate:Boolean = false):void {
      saveAnimD(data, path, doDeflate);
    }

    // Appends the animation file as a tag-3 record. The tag goes in only once the file has been read
    // and inflated: a file that does not inflate leaves the collection as it was.
    public function loadAnimToCollection(path:String, doInflate:Boolean = false):void {
      var store:DataSaverBin = DataSaverBin.instance;
      try {
        store.fileSlot = graphicsFile(path + ".bin");
        store.fs.open(store.fileSlot, FileMode.READ);
        var bytes:ByteArray = new ByteArray();
        store.fs.readBytes(bytes, 0, store.fs.bytesAvailable);
        store.fs.close();
        appendAnimation(bytes, doInflate);
      } catch (error:Error) {
        store.fs.close();
        DataSaverBin.reportFailure("ERROR loadAnimToCollection loadSlot. bad file permissions?", error);
      }
    }

    // Appends the bytes of an animation file, inflated first when asked, as a tag-3 record; they are
    // used up.
    public function appendAnimation(bytes:ByteArray, doInflate:Boolean):void {
      if (doInflate) bytes.inflate();
      var build:ByteArray = DataSaverBin.instance.savememoryba;
      build.writeByte(3);
      build.writeBytes(bytes);
      bytes.clear();
    }

    public function saveMenuUIBA(targetBA:ByteArray):void {
      var store:DataSaverBin = DataSaverBin.instance;
      try {
        store.fileSlot = graphicsFile("menu.bin");
        store.fs.open(store.fileSlot, FileMode.WRITE);
        store.fs.writeBytes(targetBA);
        store.fs.close();
        Console.instance.write("DataSaverBin saveMenuUI success");
      } catch (error:Error) {
        DataSaverBin.reportFailure("ERROR DataSaverBin saveMenuUI. bad file permissions?", error);
      }
    }

    // Reads the menu pack and hands its bytes to callBack, which must take what it needs at once.
    public function loadMenuUIBA(callBack:Function):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var console:Console = Console.instance;
      try {
        console.write("saveDirType: " + store.saveDirType.nativePath);
        console.write("loadMenuUIBA: " + store.dataDirName + "menu.bin");
        store.fileSlot = graphicsFile("menu.bin");
        console.write(" loadMenuUIBA fileSlot:" + store.fileSlot.nativePath);
        store.fs.open(store.fileSlot, FileMode.READ);
        var bytes:ByteArray = new ByteArray();
        store.fs.readBytes(bytes, 0, store.fs.bytesAvailable);
        callBack(bytes);
        store.fs.close();
        bytes.clear();
        console.write("DataSaverBin loadMenuUIBA success");
      } catch (error:Error) {
        DataSaverBin.reportFailure("ERROR DataSaverBin loadMenuUIBA. bad file permissions?", error);
      }
    }

    // Decodes <menu folder>/<path>.png; targetCallBack(bitmapData) follows once the decode completes.
    public function loadMenuImage(path:String, targetCallBack:Function):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var file:String = store.menuDirName + path + ".png";
      if (AppBase.instance.IS_OBB != 0) {
        var root:* = AppBase.instance.globalRoot;
        file = root.getFileUrl(file);
      }
      decode(file, targetCallBack, loadMenuImageCompleteHandler, "ERROR DataSaverBin loadMenuImage. bad file permissions?");
    }

    // Decodes a source picture of the tools, <texture folder>/<path>.png.
    public function loadMenuUI(path:String, targetCallBack:Function):void {
      var store:DataSaverBin = DataSaverBin.instance;
      decode(store.textureDataDirName + path + ".png", targetCallBack, loadMenuUICompleteHandler,
             "ERROR DataSaverBin loadMenuUI. bad file permissions?");
    }

    // One decode at a time: a later one replaces the pending callback.
    private function decode(path:String, targetCallBack:Function, handler:Function, failure:String):void {
      var store:DataSaverBin = DataSaverBin.instance;
      try {
        loaderCallBack = targetCallBack;
        store.fileSlot = store.saveDirType.resolvePath(path);
        store.fs.open(store.fileSlot, FileMode.READ);
        var bytes:ByteArray = new ByteArray();
        store.fs.readBytes(bytes, 0, store.fs.bytesAvailable);
        store.loader.contentLoaderInfo.removeEventListener(Event.COMPLETE, loadMenuImageCompleteHandler);
        store.loader.contentLoaderInfo.removeEventListener(Event.COMPLETE, loadMenuUICompleteHandler);
        store.loader.contentLoaderInfo.addEventListener(Event.COMPLETE, handler);
        store.loader.loadBytes(bytes, store.context);
        store.fs.close();
        bytes.clear();
      } catch (error:Error) {
        DataSaverBin.reportFailure(failure, error);
      }
    }

    public function loadMenuImageCompleteHandler(event:Event):void { deliver(); }

    public function loadMenuUICompleteHandler(event:Event):void {
      Console.instance.write("loadMenuUICompleteHandler");
      deliver();
    }

    private function deliver():void {
      var store:DataSaverBin = DataSaverBin.instance;
      var picture:Bitmap = store.loader.content as Bitmap;
      var callBack:Function = loaderCallBack;
      if (picture != null) callBack(picture.bitmapData);
      if (store.loader.content != null) store.loader.unloadAndStop(true);
    }
  }
}
