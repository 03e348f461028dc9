// Fonts registered by class from another movie: this movie has no font of its own; once the library
// movie's LibraryFont class is registered, its text finds "Library CFF" in the regular style, and no
// other style (embedded lookups do not substitute).
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.net.URLRequest;
  import lumio.text.Font;
  import lumio.text.engine.FontDescription;

  public class registered_fonts extends MovieClip {
    public function registered_fonts() {
      trace("before", FontDescription.isFontCompatible("Library CFF", "normal", "normal"));
      var loader:Loader = new Loader();
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void {
        var font:Class = Object(loader.content).constructor.fontClass;
        trace("still not before registering", FontDescription.isFontCompatible("Library CFF", "normal", "normal"));
        Font.registerFont(font);
        trace("registered", FontDescription.isFontCompatible("Library CFF", "normal", "normal"),
              FontDescription.isFontCompatible("Library CFF", "bold", "normal"));
      });
      loader.load(new URLRequest("registered_font_library.lmv"));
    }
  }
}
