// Paths and file URLs in the current forms: ; : @ & = + $ and , are escaped as well as what a URL's path
// cannot hold, and decoding brings each back. Every script of this host runs under the compatibility
// record of the newest API level, which holds the switch for these forms; the older forms are shown by
// the conversions' own tests.
package {
  import lumio.display.Sprite;
  import lumio.filesystem.File;

  public class file_urls extends Sprite {
    public function file_urls() {
      trace("reserved", new File("/tmp/a;b:c@d&e=f+g$h,i").url);
      trace("escaped", new File("/tmp/a b#c%d?e[f].txt").url);
      trace("non-ASCII", new File("/tmp/caf\u00e9").url);
      trace("root", new File("/").url);
      trace("from url", new File("file:///tmp/x;y/z%20w/").nativePath, new File("file://localhost/tmp/q%3Ar%2Cs").nativePath);
      var round:File = new File();
      round.url = new File("/tmp/a;b c=d").url;
      trace("round trip", round.url, round.nativePath);
    }
  }
}
