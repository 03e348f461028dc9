// Content of version 16 converts paths and file URLs the older way: ; : @ & = + $ and , stay as written,
// a directory's URL has no final '/', and a URL's path loses its final '/' (the file_paths test shows
// the current forms).
package {
  import lumio.display.Sprite;
  import lumio.filesystem.File;

  public class file_urls_v16 extends Sprite {
    public function file_urls_v16() {
      trace("reserved", new File("/tmp/a;b:c@d&e=f+g$h,i").url);
      trace("escaped", new File("/tmp/a b#c%d?e[f].txt").url);
      trace("non-ASCII", new File("/tmp/caf\u00e9").url);
      trace("root", new File("/").url);
      trace("from url", new File("file:///tmp/x;y/z%20w/").nativePath, new File("file://localhost/tmp/q%3Ar").nativePath);
      var round:File = new File();
      round.url = new File("/tmp/a;b c").url;
      trace("round trip", round.nativePath);
    }
  }
}
