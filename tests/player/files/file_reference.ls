// FileReference over a File: load reads the file on a later frame ("open", "progress", "complete", then
// data), a zero-byte file loads without "progress", a missing file or a directory ends with "ioError"
// 2038 and a cancelled load says nothing. No dialogs here: browse and save end with "cancel"; a browse
// while one is open is refused (2041), and so is a save whose default name holds a prohibited character
// (2087).
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.net.FileReference;
  import lumio.utils.ByteArray;

  public class file_reference extends Sprite {
    private var frame:int = 0;

    public function file_reference() {
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { frame++; });
      var dir:File = File.applicationStorageDirectory;
      var pack:File = dir.resolvePath("pack.bin");
      var stream:FileStream = new FileStream();
      stream.open(pack, FileMode.WRITE);
      stream.writeUTFBytes("packed bytes");
      stream.close();
      stream.open(dir.resolvePath("empty.bin"), FileMode.WRITE);
      stream.close();

      watch(pack, "pack");
      pack.load();
      trace("data before load", pack.data);
      watch(dir.resolvePath("empty.bin"), "empty").load();
      watch(dir.resolvePath("none.bin"), "missing").load();
      watch(dir, "directory").load();
      var cancelled:File = watch(dir.resolvePath("pack.bin"), "cancelled");
      cancelled.load();
      cancelled.cancel();

      var reference:FileReference = new FileReference();
      reference.addEventListener(Event.CANCEL, function(e:Event):void { trace("frame", frame, "browse cancel"); });
      trace("browse", reference.browse());
      // A second browse while the first one's dialog is open is refused.
      try {
        reference.browse();
      } catch (error:Error) {
        trace("second browse", error.errorID);
      }
      var saving:File = dir.resolvePath("saved.bin");
      saving.addEventListener(Event.CANCEL, function(e:Event):void {
        trace("frame", frame, "save cancel, written", saving.exists);
      });
      saving.save("text");
      try {
        new FileReference().load();
      } catch (error:Error) {
        trace("load without file", error.errorID);
      }
      try {
        saving.save(null);
      } catch (error:Error) {
        trace("save null", error.errorID);
      }
      try {
        new FileReference().save("text", "a:b.txt");
      } catch (error:Error) {
        trace("save prohibited name", error.errorID);
      }
    }

    private function watch(file:File, label:String):File {
      for each (var type:String in [Event.OPEN, ProgressEvent.PROGRESS, Event.COMPLETE, IOErrorEvent.IO_ERROR]) {
        file.addEventListener(type, function(e:Event):void {
          var detail:String = "";
          if (e is ProgressEvent) detail = ProgressEvent(e).bytesLoaded + "/" + ProgressEvent(e).bytesTotal;
          if (e is IOErrorEvent) detail = String(IOErrorEvent(e).errorID);
          if (e.type == Event.COMPLETE) {
            var bytes:ByteArray = File(e.target).data;
            detail = bytes.length + " [" + bytes.readUTFBytes(bytes.length) + "]";
          }
          trace("frame", frame, label, e.type, detail);
        });
      }
      return file;
    }
  }
}
