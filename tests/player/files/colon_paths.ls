// A path whose last component is written with ':' between parts never climbs out of the storage
// folder: neither a resolved path nor an app-storage URL opens a file outside it through the colon form.
package {
  import lumio.display.Sprite;
  import lumio.errors.IOError;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;

  public class colon_paths extends Sprite {
    public function colon_paths() {
      var climb:String = ":..:..:..:..:..:..:..:..:..:..:..:..:..:..:..:..:etc:passwd";
      var store:File = File.applicationStorageDirectory;
      open("resolved", store.resolvePath(climb));
      open("url", new File("app-storage:/" + climb.split(":").join("%3A")));
    }

    private static function open(what:String, file:File):void {
      var stream:FileStream = new FileStream();
      try {
        stream.open(file, FileMode.READ);
        trace(what, "opened", stream.readUTFBytes(Math.min(stream.bytesAvailable, 4)));
        stream.close();
      } catch (error:IOError) {
        trace(what, "refused", error.errorID);
      }
    }
  }
}
