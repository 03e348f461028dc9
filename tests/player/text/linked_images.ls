// Images of markup that name a class, in content that is not the application's: this movie, the
// application's, loads linked_images_child from the loopback server (a remote sandbox), whose field makes
// an instance of a display-object class its markup names, and whose timeline's field loads its image as
// that movie (see linked_images_child.ls).
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class linked_images extends MovieClip {
    private var held:Array = [];

    public function linked_images() {
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var loader:Loader = new Loader();
        held.push(loader);
        addChild(loader);
        loader.load(new URLRequest("http://127.0.0.1:" + portLoader.data + "/linked_images_child.lmv"));
      });
      portLoader.load(new URLRequest("linked_images.port"));
    }
  }
}
