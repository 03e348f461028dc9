// A local object changed and never flushed is written when the application exits: the listener the
// test adds after the store's own finds the file below the storage folder and reads the value in it.
package {
  import lumio.display.Sprite;
  import lumio.desktop.NativeApplication;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.net.SharedObject;

  public class shared_object_exit extends Sprite {
    public function shared_object_exit() {
      var progress:SharedObject = SharedObject.getLocal("progress");
      progress.data.level = "harbour at exit";
      trace("stored before exit", findFile(File.applicationStorageDirectory, "progress.sol") != null);
      NativeApplication.nativeApplication.addEventListener(Event.EXITING, function(event:Event):void {
        var file:File = findFile(File.applicationStorageDirectory, "progress.sol");
        var text:String = "";
        if (file != null) {
          var stream:FileStream = new FileStream();
          stream.open(file, FileMode.READ);
          // The image holds zero bytes: its printable ones are kept.
          while (stream.bytesAvailable > 0) {
            var byte:int = stream.readUnsignedByte();
            if (byte >= 32 && byte < 127) text += String.fromCharCode(byte);
          }
          stream.close();
        }
        trace("stored at exit", file != null, text.indexOf("harbour at exit") >= 0);
      });
    }

    private static function findFile(folder:File, name:String):File {
      if (!folder.exists) return null;
      for each (var entry:File in folder.getDirectoryListing()) {
        if (entry.isDirectory) {
          var found:File = findFile(entry, name);
          if (found != null) return found;
        } else if (entry.name == name) {
          return entry;
        }
      }
      return null;
    }
  }
}
