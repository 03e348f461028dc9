// Uploads alone forbidden (zqs.cfg beside this movie): the remote file_settings_child, loaded from
// the loopback server, may not read local files (browse, a list's browse, load, upload, download:
// 2086), but its save is not the setting's to refuse.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class upload_setting extends MovieClip {
    private var held:Array = [];

    public function upload_setting() {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var loader:Loader = new Loader();
        held.push(loader);
        loader.load(new URLRequest("http://127.0.0.1:" + portLoader.data + "/file_settings_child.lmv"));
      });
      portLoader.load(new URLRequest("upload_setting.port"));
    }
  }
}
