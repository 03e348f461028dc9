// Loaded by linked_images from the loopback server: a source naming a display-object class makes an
// instance of it, sized to the tag; one naming another class falls back to loading the name, which the
// server does not have. Played as the application's root movie, both sources are loaded as URLs, and the
// field its timeline placed makes no image. The image of that field from the server is made while no code
// runs (its first layout) and loads as this movie: from the server, beside it.
package {
  import lumio.display.DisplayObject;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLRequest;
  import lumio.system.Security;
  import lumio.text.TextField;

  public class linked_images_child extends MovieClip {
    public var placed:TextField;
    private var frames:int = 0;

    public function linked_images_child() {
      // A local file is no image for remote content: its load is refused inside the field (no error
      // reaches the code that set the markup), the Loader stays empty and hears nothing, and the text
      // keeps its place beside the image's given size. Played as the application's root movie the
      // same line shows, for the same reason: neither movie may read local files, as a Loader of its
      // own shows (refused with error 2148 as it starts the load), so nothing is left to arrive in
      // any frame.
      try {
        new Loader().load(new URLRequest("file:///no/such/folder/local.png"));
      } catch (e:SecurityError) {
        trace("local file refused", e.errorID);
      }
      var remoteOnly:TextField = new TextField();
      remoteOnly.htmlText = "<img src='file:///no/such/folder/local.png' id='local' width='5' height='6'>kept";
      var local:Loader = remoteOnly.getImageReference("local") as Loader;
      var localHeard:Array = [];
      for each (var type:String in [Event.COMPLETE, IOErrorEvent.IO_ERROR]) {
        local.contentLoaderInfo.addEventListener(type, function(e:Event):void { localHeard.push(e.type); });
      }
      addEventListener(Event.ENTER_FRAME, function(e:Event):void {
        if (++frames != 3) return;
        trace("refused local image", local.content, localHeard.length, remoteOnly.text, local.x);
        var image:Loader = placed.getImageReference("pic") as Loader;
        if (image == null) {
          trace("placed image", image);
          return;
        }
        var tell:Function = function(e:Event = null):void {
          trace("placed image from", image.contentLoaderInfo.url.replace(/:[0-9]+\//, ":PORT/"), image.content.width);
        };
        if (image.content != null) {
          tell();
        } else {
          image.contentLoaderInfo.addEventListener(Event.COMPLETE, tell);
        }
      });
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
