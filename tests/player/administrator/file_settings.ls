// The administrator's file settings (zqs.cfg beside this movie forbids uploads and downloads) bind
// content that is not the application's: this movie, the application's, browses and saves freely (no
// dialog answers: "cancel"), then loads file_settings_child from the loopback server, whose file
// operations are refused (see file_settings_child.ls).
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.FileReference;
  import lumio.net.FileReferenceList;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class file_settings extends MovieClip {
    private var held:Array = [];

    public function file_settings() {
      var list:FileReferenceList = new FileReferenceList();
      list.addEventListener(Event.CANCEL, function(event:Event):void {
        trace("application list browse cancel");
        var saving:FileReference = new FileReference();
        saving.addEventListener(Event.CANCEL, function(event:Event):void {
          trace("application save cancel");
          loadChild();
        });
        saving.save("text", "saved.txt");
      });
      trace("application list browse", list.browse());
    }

    private function loadChild():void {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var loader:Loader = new Loader();
        held.push(loader);
        loader.load(new URLRequest("http://127.0.0.1:" + portLoader.data + "/file_settings_child.lmv"));
      });
      portLoader.load(new URLRequest("file_settings.port"));
    }
  }
}
