// Backup marks of files, directories and the shared-object store: a flag set before an item exists is
// kept and given to the item createDirectory, a FileStream or a flush makes; once the item exists the
// flag is its own mark, which a fresh File of the same path reads back and which opening or creating the
// item again through a fresh File keeps. The shared-object flag reads and marks both store folders and
// creates no folder to read them. An asynchronous open gives the kept flag to the file its worker makes
// and leaves an existing file's own mark alone; a flag set after the open replaces that mark.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.net.SharedObject;

  public class backup_marks extends Sprite {
    public function backup_marks() {
      var data:File = File.userDirectory.parent.resolvePath("data");
      trace("store flag first", SharedObject.preventBackup, data.getDirectoryListing().length);
      var store:File = File.applicationStorageDirectory;
      var folder:File = store.resolvePath("kept");
      folder.preventBackup = true;
      trace("before the folder", folder.exists, folder.preventBackup);
      folder.createDirectory();
      trace("made folder", folder.preventBackup, fresh(folder));
      folder.preventBackup = false;
      trace("cleared folder", folder.preventBackup, fresh(folder));

      var plain:File = store.resolvePath("plain");
      plain.createDirectory();
      trace("unmarked folder", plain.preventBackup, fresh(plain));

      var save:File = folder.resolvePath("slot.sav");
      save.preventBackup = true;
      var stream:FileStream = new FileStream();
      stream.open(save, FileMode.WRITE);
      stream.writeUTFBytes("x");
      stream.close();
      trace("made file", fresh(save));
      stream.open(new File(save.nativePath), FileMode.READ);
      stream.close();
      trace("opened marked file", fresh(save));

      var marked:File = store.resolvePath("marked");
      marked.createDirectory();
      marked.preventBackup = true;
      new File(marked.nativePath).createDirectory();
      trace("created marked folder again", fresh(marked));

      var objects:File = store.resolvePath("#SharedObjects");
      SharedObject.preventBackup = true;
      trace("before the store", objects.exists, SharedObject.preventBackup);
      var game:SharedObject = SharedObject.getLocal("game");
      game.data.level = 3;
      game.flush();
      trace("store", objects.exists, fresh(objects), SharedObject.preventBackup);
      SharedObject.preventBackup = false;
      trace("store cleared", fresh(objects), SharedObject.preventBackup);

      var baseObjects:File = data.resolvePath("#SharedObjects");
      baseObjects.createDirectory();
      SharedObject.preventBackup = true;
      trace("both stores", fresh(objects), fresh(baseObjects), SharedObject.preventBackup);
      baseObjects.preventBackup = false;
      trace("one store unmarked", SharedObject.preventBackup);

      openAsyncMarks(folder);
    }

    // Runs after the synchronous rows: the traces come when the worker has closed each file.
    private static function openAsyncMarks(folder:File):void {
      var made:File = folder.resolvePath("async.sav");
      made.preventBackup = true;
      var existing:File = folder.resolvePath("unmarked.sav");
      existing.preventBackup = true;
      var plain:FileStream = new FileStream();
      plain.open(new File(existing.nativePath), FileMode.WRITE);
      plain.close();
      var writer:FileStream = new FileStream();
      writer.addEventListener(Event.CLOSE, function(e:Event):void {
        trace("made file asynchronously", fresh(made));
        var updater:FileStream = new FileStream();
        updater.addEventListener(Event.CLOSE, function(e:Event):void {
          trace("opened unmarked file asynchronously", fresh(existing));
          clearedAfterAsyncOpen(folder);
        });
        updater.openAsync(existing, FileMode.UPDATE);
        updater.close();
      });
      writer.openAsync(made, FileMode.WRITE);
      writer.writeUTFBytes("x");
      writer.close();
    }

    // The flag cleared right after the open, whether or not the worker has made the file yet, is the
    // made file's mark.
    private static function clearedAfterAsyncOpen(folder:File):void {
      var cleared:File = folder.resolvePath("cleared.sav");
      cleared.preventBackup = true;
      var writer:FileStream = new FileStream();
      writer.addEventListener(Event.CLOSE, function(e:Event):void {
        trace("flag cleared after an asynchronous open", cleared.preventBackup, fresh(cleared));
      });
      writer.openAsync(cleared, FileMode.WRITE);
      cleared.preventBackup = false;
      writer.close();
    }

    private static function fresh(item:File):Boolean {
      return new File(item.nativePath).preventBackup;
    }
  }
}
