// Only the application's own content reaches the file system: this movie makes a file in its storage
// folder and loads remote_files_child from its own folder (the application's sandbox: it reads the
// file and marks it) and from the loopback server (a remote sandbox: every use of the file, the backup
// mark and a stream is refused with 3205, and making a File, reading its path and the system charset are
// refused the privileges "file", "filePathAccess" and "fileRead"), then reads the file and its mark,
// which the remote child could not change. Each child is handed the File, its folder, its path and a
// stream this movie opened on it.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class remote_files extends MovieClip {
    private var held:Array = [];
    private var target:File = File.applicationStorageDirectory.resolvePath("target.txt");

    public function remote_files() {
      var stream:FileStream = new FileStream();
      stream.open(target, FileMode.WRITE);
      stream.writeUTFBytes("kept");
      stream.close();
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        load("remote_files_child.lmv", function():void {
          load("http://127.0.0.1:" + portLoader.data + "/remote_files_child.lmv", function():void {
            var marked:Boolean = target.preventBackup;
            stream.open(target, FileMode.READ);
            trace("the application's file:", stream.readUTFBytes(stream.bytesAvailable), marked);
            stream.close();
          });
        });
      });
      portLoader.load(new URLRequest("remote_files.port"));
    }

    private function load(url:String, then:Function):void {
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.sharedEvents.addEventListener("target", function(event:Event):void {
        var opened:FileStream = new FileStream();
        opened.open(target, FileMode.READ);
        held.push(opened);
        Object(event).path = target.nativePath;
        Object(event).file = target;
        Object(event).folder = target.parent;
        Object(event).stream = opened;
      });
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void { then(); });
      loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace("not loaded:", url, event.text);
      });
      loader.load(new URLRequest(url));
    }
  }
}
