// Loaded by remote_files, this movie uses the file its loader hands it on the shared events: a read of the
// stream handed over open, a File made from the path, the file's path and URL, the well-known folders and
// the system charset, whether it exists, a read through a stream, its backup mark (read, then set), the
// folder's listing and, outside the application, a delete, each in the sandbox it was loaded into. Played
// as the root movie it does so as the application, on a file of its own storage folder.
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
      var folder:File;
      if (loaderInfo.loader != null) {
        var handed:Handed = new Handed();
        loaderInfo.sharedEvents.dispatchEvent(handed);
        file = handed.file;
        folder = handed.folder;
        attempt(sandbox + " reads the stream handed over", function():* {
          return handed.stream.readUTFBytes(handed.stream.bytesAvailable);
        });
        attempt(sandbox + " makes a File of the path", function():* { return new File(handed.path).exists; });
        attempt(sandbox + " reads the path", function():* { return file.nativePath == handed.path; });
      } else {
        file = File.applicationStorageDirectory.resolvePath("target.txt");
        folder = file.parent;
      }
      attempt(sandbox + " reads the URL", function():* { return file.url; });
      // Outside the application the handed File is asked, and the refusal leaves its path as it was.
      attempt(sandbox + " sets a path", function():* {
        var other:File = sandbox == "application" ? new File() : file;
        other.nativePath = "/";
        return other.isDirectory;
      });
      for each (var directory:String in ["userDirectory", "documentsDirectory", "applicationStorageDirectory",
                                          "applicationDirectory"]) {
        attempt(sandbox + " " + directory, function():* { return File[directory] != null; });
      }
      attempt(sandbox + " systemCharset", function():* { return File.systemCharset != null; });
      attempt(sandbox + " getRootDirectories", function():* { return File.getRootDirectories().length; });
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
      attempt(sandbox + " lists", function():* { return folder.getDirectoryListing().length > 0; });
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
    public var file:File;
    public var folder:File;
    public var stream:FileStream;

    public function Handed() {
      super("target");
    }
  }
}
