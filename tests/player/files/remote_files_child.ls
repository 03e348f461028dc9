// Loaded by remote_files, this movie uses the file whose path its loader hands it on the shared events:
// whether it exists, a read through a stream, its backup mark (read, then set), the folder's listing and,
// outside the application, a delete, each in the sandbox it was loaded into. Played as the root movie it does so as the
// application, on a file of its own storage folder.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.system.Security;

  public class remote_files_child extends MovieClip {
    public function remote_files_child() {
      var sandbox:String = Security.sandboxType;
      var file:File;
      if (loaderInfo.loader != null) {
        var handed:Handed = new Handed();
        loaderInfo.sharedEvents.dispatchEvent(handed);
        file = new File(handed.path);
      } else {
        file = File.applicationStorageDirectory.resolvePath("target.txt");
      }
      attempt(sandbox + " exists", function():* { return file.exists; });
      attempt(sandbox + " writes", function():* {
        var stream:FileStream = new FileStream();
        stream.open(file, FileMode.APPEND);
        stream.writeUTFBytes("+");
        stream.close();
        return file.size;
      });
      attempt(sandbox + " reads", function():* {
        var stream:FileStream = new FileStream();
        stream.open(file, FileMode.READ);
        var text:String = stream.readUTFBytes(stream.bytesAvailable);
        stream.close();
        return text;
      });
      attempt(sandbox + " reads the mark", function():* { return file.preventBackup; });
      attempt(sandbox + " marks", function():* {
        file.preventBackup = sandbox == "application";
        return file.preventBackup;
      });
      attempt(sandbox + " lists", function():* { return file.parent.getDirectoryListing().length > 0; });
      if (sandbox != "application") attempt(sandbox + " deletes", function():* { file.deleteFile(); });
    }

    private static function attempt(what:String, action:Function):void {
      try {
        trace(what, action());
      } catch (error:Error) {
        trace(what, error.errorID, error.message);
      }
    }
  }

  // The event on which the loader hands the child the file's path.
  class Handed extends Event {
    public var path:String;

    public function Handed() {
      super("target");
    }
  }
}
