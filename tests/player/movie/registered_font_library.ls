// A font library: the CFF font "Library CFF" (FreeSans) bound to the class LibraryFont, which the
// document class hands out. registered_fonts loads it and registers the class.
package {
  import lumio.display.MovieClip;
  import lumio.text.engine.FontDescription;

  public class registered_font_library extends MovieClip {
    public static function get fontClass():Class { return LibraryFont; }

    public function registered_font_library() {
      // As the root movie it finds its own font.
      if (parent == stage) trace("library has its font", FontDescription.isFontCompatible("Library CFF", "normal", "normal"));
    }
  }
}

package {
  import lumio.text.Font;

  public class LibraryFont extends Font {}
}
