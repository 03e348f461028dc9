// Creating, copying, moving, deleting and listing under the application storage directory, at once and
// on the player's operation worker (results come in the order the operations were queued; whether the
// worker has already run a later one when a result arrives is its own affair), with the error ids of
// each failure; changes under the application directory are refused.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.FileListEvent;
  import lumio.events.IOErrorEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;

  public class file_operations extends Sprite {
    private var store:File;

    public function file_operations() {
      store = File.applicationStorageDirectory;
      var saves:File = store.resolvePath("saves");
      saves.createDirectory();
      saves.createDirectory();  // an existing directory is no error
      write(saves.resolvePath("a.sav"), "alpha");
      write(saves.resolvePath(".hidden"), "h");
      saves.resolvePath("sub/deeper").createDirectory();
      trace("listing", names(saves.getDirectoryListing()));
      trace("listed urls", saves.getDirectoryListing()[0].url.indexOf("app-storage:/saves/") == 0);
      trace("hidden", saves.resolvePath(".hidden").isHidden, saves.resolvePath("a.sav").isHidden,
            "size", saves.resolvePath("a.sav").size);

      saves.resolvePath("a.sav").copyTo(saves.resolvePath("b.sav"));
      trace("copy", read(saves.resolvePath("b.sav")));
      saves.resolvePath("b.sav").moveTo(saves.resolvePath("sub/c.sav"));
      trace("move", saves.resolvePath("b.sav").exists, read(saves.resolvePath("sub/c.sav")));
      write(saves.resolvePath("d.sav"), "delta");
      saves.resolvePath("d.sav").copyTo(saves.resolvePath("a.sav"), true);
      trace("overwrite", read(saves.resolvePath("a.sav")));
      saves.resolvePath("sub").copyTo(saves.resolvePath("sub copy"));
      trace("tree copy", names(saves.resolvePath("sub copy").getDirectoryListing()));

      // Failures and their ids.
      var cases:Array = [
        ["copy onto existing", function():void { saves.resolvePath("d.sav").copyTo(saves.resolvePath("a.sav")); }],
        ["copy onto itself", function():void { saves.resolvePath("a.sav").copyTo(saves.resolvePath("a.sav"), true); }],
        ["move onto containing dir", function():void { saves.resolvePath("sub/c.sav").moveTo(saves.resolvePath("sub"), true); }],
        ["copy into own subtree", function():void { saves.resolvePath("sub").copyTo(saves.resolvePath("sub/deeper/x")); }],
        ["copy missing", function():void { saves.resolvePath("none").copyTo(saves.resolvePath("x")); }],
        ["copy to null", function():void { saves.resolvePath("a.sav").copyTo(null); }],
        ["copy to pathless", function():void { saves.resolvePath("a.sav").copyTo(new File()); }],
        ["delete missing file", function():void { saves.resolvePath("none").deleteFile(); }],
        ["delete full directory", function():void { saves.resolvePath("sub").deleteDirectory(); }],
        ["list missing", function():void { saves.resolvePath("none").getDirectoryListing(); }],
        ["list a file", function():void { saves.resolvePath("a.sav").getDirectoryListing(); }],
        ["directory through file", function():void { saves.resolvePath("a.sav/x").createDirectory(); }],
        ["trash missing", function():void { saves.resolvePath("none").moveToTrash(); }],
        ["write under app", function():void { File.applicationDirectory.resolvePath("x").createDirectory(); }],
        ["delete under app", function():void { new File("app:/x.bin").deleteFile(); }],
        ["stream under app", function():void { new FileStream().open(new File("app:/x.bin"), FileMode.WRITE); }],
        ["copy into app", function():void { saves.resolvePath("a.sav").copyTo(new File("app:/y")); }]
      ];
      for each (var entry:Array in cases) attempt(entry[0], entry[1]);
      saves.resolvePath("sub copy").deleteDirectory(true);
      saves.resolvePath("d.sav").moveToTrash();
      trace("after deletes", names(saves.getDirectoryListing()));

      // The same operations on the worker.
      var copying:File = saves.resolvePath("a.sav");
      copying.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("copy complete", e.target == copying, read(saves.resolvePath("e.sav")));
        var failing:File = saves.resolvePath("a.sav");
        failing.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
          trace("second copy", e.type, e.errorID, e.text);
          saves.resolvePath("sub").getDirectoryListingAsync();
        });
        failing.copyToAsync(saves.resolvePath("e.sav"));
      });
      copying.copyToAsync(saves.resolvePath("e.sav"));
      trace("copy started");
      attempt("second pending", function():void { copying.deleteFileAsync(); });

      var listed:File = saves.resolvePath("sub");
      listed.addEventListener(FileListEvent.DIRECTORY_LISTING, function(e:FileListEvent):void {
        trace("listing", e.files.map(function(file:File, ...rest):String { return file.name; }).sort().join(" "),
              e.files[0].url);
      });
      listed.getDirectoryListingAsync();
      var missing:File = saves.resolvePath("none");
      missing.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
        trace("missing listing", e.errorID);
      });
      missing.getDirectoryListingAsync();
      var fileListing:File = saves.resolvePath("a.sav");
      var cancelled:File = saves.resolvePath("d2.sav");
      write(cancelled, "x");
      cancelled.addEventListener(Event.COMPLETE, function(e:Event):void { trace("cancelled delete completed"); });
      cancelled.deleteFileAsync();
      cancelled.cancel();
      cancelled.deleteFileAsync();
      cancelled.cancel();
      trace("after cancel, a new operation was accepted");
      var deleting:File = saves.resolvePath("sub/deeper");
      deleting.addEventListener(Event.COMPLETE, function(e:Event):void { trace("delete complete", deleting.exists); });
      deleting.deleteDirectoryAsync();
    }

    private static function write(file:File, text:String):void {
      var stream:FileStream = new FileStream();
      stream.open(file, FileMode.WRITE);
      stream.writeUTFBytes(text);
      stream.close();
    }

    private static function read(file:File):String {
      var stream:FileStream = new FileStream();
      stream.open(file, FileMode.READ);
      var text:String = stream.readUTFBytes(stream.bytesAvailable);
      stream.close();
      return text;
    }

    private static function names(files:Array):String {
      var list:Array = [];
      for each (var file:File in files) list.push(file.name + (file.isDirectory ? "/" : ""));
      return list.sort().join(" ");
    }

    private function attempt(label:String, work:Function):void {
      try {
        work();
        trace(label, "-> done");
      } catch (error:Error) {
        trace(label, "->", error.constructor, error.errorID, error.message);
      }
    }
  }
}
