// File paths, URLs and the well-known directories, each test with its own home, storage and temporary
// directories (printed as HOME, STORE and TMP). Paths resolved from the application and storage
// directories never leave them, whatever the spelling; argument and state errors carry their ids.
package {
  import lumio.display.Sprite;
  import lumio.filesystem.File;

  public class file_paths extends Sprite {
    private var home:String;
    private var store:String;
    private var app:String;
    private var tmp:String;

    public function file_paths() {
      home = File.userDirectory.nativePath;
      store = File.applicationStorageDirectory.nativePath;
      app = File.applicationDirectory.nativePath;
      tmp = File.cacheDirectory.nativePath;
      trace("store under data home:", store.indexOf("/data/") > 0, "ends", store.substring(store.lastIndexOf("/")));
      trace("documents", shown(File.documentsDirectory.nativePath), "temp dir", shown(File.createTempDirectory().parent.nativePath));
      trace("separator", File.separator, "lineEnding", escape(File.lineEnding), "charset", File.systemCharset);
      trace("storage url", File.applicationStorageDirectory.url, "app url", File.applicationDirectory.url);
      trace("storage exists", File.applicationStorageDirectory.exists, File.applicationStorageDirectory.isDirectory);

      var slot:File = File.applicationStorageDirectory.resolvePath("saves/slot 1.sav");
      trace("slot", shown(slot.nativePath), slot.url, "name", slot.name, "extension", slot.extension);
      trace("slot parent", slot.parent.url, "grandparent", slot.parent.parent.url);
      trace("clone keeps root", slot.clone().url, slot.clone().resolvePath("../../..").url);
      trace("from url", shown(new File("app-storage:/saves/slot%201.sav").nativePath));
      trace("app child", new File("app:/data/level.bin").url, shown(new File("app:/data/level.bin").nativePath));

      // Hostile names: every one stays inside its directory.
      var hostile:Array = ["..", "../..", "../../../etc/passwd", "a/../../..", "%2e%2e/%2e%2e/x", "..\\..\\x",
                           "./././..", "a/b/../../../../c", "//etc", "....//x"];
      for each (var name:String in hostile) {
        trace("resolve", name, "->", shown(File.applicationStorageDirectory.resolvePath(name).nativePath),
              File.applicationStorageDirectory.resolvePath(name).url);
      }
      var urls:Array = ["app-storage:/../../../etc/passwd", "app-storage:/%2e%2e/%2e%2e/etc", "app:/../../../x",
                        "app:/a/%2E%2E/%2E%2E/%2E%2E/y", "app-storage:/a%2F..%2F..%2F..%2Fz", "APP-STORAGE:/x",
                        "app-storage://localhost/ok"];
      for each (var url:String in urls) {
        attempt("url " + url, function():String { return shown(new File(url).nativePath); });
      }
      // A NUL would name another file below the script.
      attempt("nul in resolvePath", function():String { return File.applicationStorageDirectory.resolvePath("a\u0000b").nativePath; });
      attempt("nul in url", function():String { return shown(new File("app-storage:/a%00b").nativePath); });
      attempt("nul dropped by ..", function():String { return shown(new File("app-storage:/a%00/../../x").nativePath); });
      attempt("nul in nativePath", function():String { return new File("/tmp/a\u0000b").nativePath; });
      // An absolute path is a new File without a root.
      var outside:File = File.applicationStorageDirectory.resolvePath("/etc/passwd");
      trace("absolute", outside.nativePath, outside.url);

      // Native paths and file URLs.
      trace("normalized", new File("/a/./b//c/../d/").nativePath, new File("/../..").nativePath);
      trace("file url", new File("/tmp/a b#c%.txt").url, new File("file:///tmp/a%20b").nativePath,
            new File("file://localhost/tmp/x").nativePath, new File("/").url);
      trace("root parent", new File("/").parent, "root name", "[" + new File("/").name + "]");

      // Relative paths.
      var dir:File = new File("/data/games");
      var deep:File = new File("/data/games/save/one.sav");
      trace("relative down", dir.getRelativePath(deep), "up", deep.getRelativePath(dir),
            "up with dots", deep.getRelativePath(dir, true), "same", "[" + dir.getRelativePath(dir) + "]");
      trace("sibling", new File("/data/a/b").getRelativePath(new File("/data/c/d"), true),
            "none shared", new File("/x").getRelativePath(new File("/y"), true));
      trace("store to native", File.applicationStorageDirectory.getRelativePath(new File(store + "/x")));

      // Errors with their ids.
      attempt("relative nativePath", function():* { new File().nativePath = "a/b"; });
      attempt("empty nativePath", function():* { new File().nativePath = ""; });
      attempt("null nativePath", function():* { new File().nativePath = null; });
      attempt("no path", function():* { return new File().nativePath; });
      attempt("no path url", function():* { return new File().url; });
      attempt("other scheme", function():* { new File().url = "http://example.com/x"; });
      attempt("other host", function():* { new File().url = "file://server/x"; });
      attempt("no scheme", function():* { new File().url = "/just/a/path"; });
      attempt("relative url path", function():* { new File().url = "app:relative"; });
      attempt("null resolvePath", function():* { return File.userDirectory.resolvePath(null); });
      attempt("null getRelativePath", function():* { return File.userDirectory.getRelativePath(null); });
      attempt("missing size", function():* { return File.userDirectory.resolvePath("none").size; });
      trace("clone of empty", new File().clone() != null);
    }

    private function shown(path:String):String {
      if (path.indexOf(store) == 0) return "STORE" + path.substring(store.length);
      if (path.indexOf(app) == 0) return "APP" + path.substring(app.length);
      if (path.indexOf(home) == 0) return "HOME" + path.substring(home.length);
      if (path.indexOf(tmp) == 0) return "TMP" + path.substring(tmp.length);
      return path;
    }

    private function attempt(label:String, work:Function):void {
      try {
        trace(label, "->", work());
      } catch (error:Error) {
        trace(label, "->", error.constructor, error.errorID, error.message);
      }
    }
  }
}
