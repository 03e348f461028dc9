// Loaded by file_settings from the loopback server, this movie runs as remote content, which the
// administrator's settings bind: with uploads forbidden it may not read local files (browse, a list's
// browse, load, upload, download: 2086), with downloads forbidden not write them (save: 2086). The
// settings are checked before the user test. Played as the root movie, it only names its sandbox.
package {
  import lumio.display.MovieClip;
  import lumio.net.FileReference;
  import lumio.net.FileReferenceList;
  import lumio.net.URLRequest;
  import lumio.system.Security;

  public class file_settings_child extends MovieClip {
    public function file_settings_child() {
      trace("child sandbox", Security.sandboxType);
      if (loaderInfo.loader == null) return;
      var server:String = loaderInfo.url.substring(0, loaderInfo.url.lastIndexOf("/"));
      attempt("browse", function():void { new FileReference().browse(); });
      attempt("list browse", function():void { new FileReferenceList().browse(); });
      attempt("load", function():void { new FileReference().load(); });
      attempt("upload", function():void { new FileReference().upload(new URLRequest(server + "/echo")); });
      attempt("download", function():void { new FileReference().download(new URLRequest(server + "/text.txt")); });
      attempt("save", function():void { new FileReference().save("text", "saved.txt"); });
    }

    private function attempt(label:String, body:Function):void {
      try {
        body();
        trace(label, "allowed");
      } catch (error:Error) {
        trace(label, error);
      }
    }
  }
}
