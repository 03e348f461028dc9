// Loaded by linked_images from the loopback server: a source naming a display-object class makes an
// instance of it, sized to the tag; one naming another class falls back to loading the name, which the
// server does not have. Played as the application's root movie, both sources are loaded as URLs.
package {
  import lumio.display.DisplayObject;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.IOErrorEvent;
  import lumio.system.Security;
  import lumio.text.TextField;

  public class linked_images_child extends MovieClip {
    public function linked_images_child() {
      var linked:TextField = new TextField();
      linked.htmlText = "<img src='lumio.display.Sprite' id='box' width='12' height='7'>" +
                        "<img src='lumio.text.TextFormat' id='format'>";
      var box:DisplayObject = linked.getImageReference("box");
      trace(Security.sandboxType, "linked image", box is Sprite, box.x, box.y, linked.getImageReference("format") is Loader);
      for each (var id:String in ["box", "format"]) {
        var loader:Loader = linked.getImageReference(id) as Loader;
        if (loader == null) continue;
        loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
          trace("linked image not found", e.errorID);
        });
      }
    }
  }
}
