// The administrator's setting of this folder (zqs.cfg) keeps device fonts from the font lists of code
// that is neither trusted nor the application's: this movie, the application's, loads
// device_font_setting_child from the loopback server, where it runs as remote content.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class device_font_setting extends MovieClip {
    private var held:Array = [];

    public function device_font_setting() {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var loader:Loader = new Loader();
        held.push(loader);
        loader.load(new URLRequest("http://127.0.0.1:" + portLoader.data + "/device_font_setting_child.lmv"));
      });
      portLoader.load(new URLRequest("device_font_setting.port"));
    }
  }
}
