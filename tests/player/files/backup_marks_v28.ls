// Content of version 28 marks no shared-object folder and reads the flag as false, whatever was set
// (the backup_marks test for content of version 33).
package {
  import lumio.display.MovieClip;
  import lumio.filesystem.File;
  import lumio.net.SharedObject;

  public class backup_marks_v28 extends MovieClip {
    public function backup_marks_v28() {
      SharedObject.preventBackup = true;
      var game:SharedObject = SharedObject.getLocal("game");
      game.data.level = 3;
      game.flush();
      var objects:File = File.applicationStorageDirectory.resolvePath("#SharedObjects");
      trace("store", objects.exists, objects.preventBackup, SharedObject.preventBackup);
    }
  }
}
