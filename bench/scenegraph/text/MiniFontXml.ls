// The built-in mini font's description for the benchmark, which lays text out without a GPU context:
// the font class is the text package's own, so this reader lives in that package.
package skylark.text {
  public class MiniFontXml {
    public static function get xml():XML { return MiniBitmapFont.xml; }
  }
}
