// Local shared objects over two runs of the player with one store (the wrapper runs it twice and, in
// between, an independent reader prints the stored files and plants two of its own). The first run
// stores data members of many types in both encodings, checks the name, path and argument rules and
// their errors, size, clear and the unbound object; the second reads everything back.
package {
  import lumio.display.Sprite;
  import lumio.net.SharedObject;
  import lumio.net.SharedObjectFlushStatus;
  import lumio.utils.ByteArray;

  public class shared_objects extends Sprite {
    public function shared_objects() {
      var game:SharedObject = SharedObject.getLocal("game");
      if (game.data.runs == undefined) {
        firstRun(game);
      } else {
        secondRun(game);
      }
    }

    private static function attempt(label:String, work:Function):void {
      try {
        trace(label, work());
      } catch (error:Error) {
        trace(label, "error", error.errorID, error.message);
      }
    }

    private function firstRun(game:SharedObject):void {
      // Never flushed: written when the player stops.
      SharedObject.getLocal("unflushed").data.kept = "at stop";
      trace("first run, empty data", game.size, SharedObject.getLocal("game") === game);
      game.data.runs = 1;
      game.data.label = "Harbour \u00e9t\u00e9";
      game.data.ratio = 0.25;
      game.data.big = 1e300;
      game.data.negative = -7;
      game.data.flag = true;
      game.data.nothing = null;
      game.data.list = [1, "two", [3]];
      game.data.nested = {depth: {deeper: "yes"}};
      game.data.when = new Date(Date.UTC(2020, 1, 29, 12, 0, 0));
      var bytes:ByteArray = new ByteArray();
      bytes.writeUTFBytes("raw");
      game.data.bytes = bytes;
      game.data.skipped = function():void {};
      var shared:Object = {name: "shared"};
      game.data.first = shared;
      game.data.second = shared;
      trace("encoding", game.objectEncoding, "size", game.size > 100, "flush", game.flush(),
            game.flush() == SharedObjectFlushStatus.FLUSHED);

      var scores:SharedObject = SharedObject.getLocal("scores");
      scores.objectEncoding = 0;
      scores.data.score = 5;
      scores.data.names = ["ann", "bo"];
      scores.data.table = {a: 1, b: false};
      scores.data.stamp = new Date(1000);
      trace("scores size", scores.size, "flush", scores.flush());

      var scratch:SharedObject = SharedObject.getLocal("scratch");
      scratch.data.value = "gone soon";
      trace("scratch flush", scratch.flush(), "size", scratch.size);
      scratch.clear();
      trace("scratch cleared, size", scratch.size, "data", scratch.data.value);

      // Names: refused ones end in 2134, accepted ones make objects of their own.
      var names:Array = ["a:b", "a b", "a#b", "a\tb", "../x", "a/../x", "a//b", "", "a/./x", "x..",
                         "[2001:db8::1]/x", "/lead", "deep/path/name"];
      for each (var name:String in names) {
        attempt("name '" + name + "'", function():Object { return SharedObject.getLocal(name) != null; });
      }
      attempt("null name", function():Object { return SharedObject.getLocal(null); });
      attempt("local path /", function():Object { return SharedObject.getLocal("pathed", "/") != null; });
      attempt("local path elsewhere", function():Object { return SharedObject.getLocal("pathed", "/nowhere/else"); });
      attempt("secure outside https", function():Object { return SharedObject.getLocal("safe", null, true); });
      attempt("same local path twice", function():Object {
        return SharedObject.getLocal("pathed", "/") === SharedObject.getLocal("pathed", "/");
      });

      // The object's own members.
      trace("client is the object", game.client === game);
      game.client = game;
      trace("client set to itself", game.client === game);
      var receiver:Object = {};
      game.client = receiver;
      trace("client set", game.client === receiver);
      attempt("client number", function():Object { game.client = 5; return game.client; });
      attempt("encoding 2", function():Object { game.objectEncoding = 2; return game.objectEncoding; });
      attempt("setDirty null", function():Object { game.setDirty(null); return true; });
      game.setProperty("runs", 1);
      trace("setProperty keeps", game.data.runs);

      var unbound:SharedObject = new SharedObject();
      trace("unbound data", unbound.data != null, unbound.client === unbound);
      attempt("unbound size", function():Object { return unbound.size; });
      attempt("unbound flush", function():Object { return unbound.flush(); });
      attempt("unbound encoding", function():Object { return unbound.objectEncoding; });

      // Remote objects: no connection can be made here.
      var remote:SharedObject = SharedObject.getRemote("room", "rtmp://host/app?rtmpt://inner/app2?x");
      trace("remote", remote != null, SharedObject.getRemote("room", "rtmp://host/app?rtmpt://inner/app2?x") === remote,
            "encoding", remote.objectEncoding);
      attempt("remote connect", function():Object { remote.connect(null); return true; });
      attempt("remote encoding set", function():Object { remote.objectEncoding = 0; return true; });
      attempt("remote no path", function():Object { return SharedObject.getRemote("room"); });
      attempt("remote web path", function():Object { return SharedObject.getRemote("room", "http://host/app"); });
      attempt("remote persistence 5", function():Object { return SharedObject.getRemote("room", "rtmp://host/app", 5); });
      attempt("deleteAll null", function():Object { return SharedObject.deleteAll(null); });
    }

    private function secondRun(game:SharedObject):void {
      var data:Object = game.data;
      trace("second run", data.runs, data.label, data.ratio, data.big, data.negative, data.flag, data.nothing);
      trace("list", data.list.length, data.list[1], data.list[2][0], "nested", data.nested.depth.deeper);
      trace("date", (data.when as Date).toUTCString(), "bytes", (data.bytes as ByteArray).readUTFBytes(3));
      trace("function left out", data.skipped, "shared kept", data.first === data.second, data.first.name);
      var scores:SharedObject = SharedObject.getLocal("scores");
      trace("scores", scores.data.score, scores.data.names.join("+"), scores.data.table.a, scores.data.table.b,
            (scores.data.stamp as Date).time);
      trace("scratch", SharedObject.getLocal("scratch").data.value);
      trace("unflushed", SharedObject.getLocal("unflushed").data.kept);
      trace("older format", SharedObject.getLocal("older").data.note);
      trace("unknown format", SharedObject.getLocal("future").data.note);
      // A cut file keeps the slots read before the cut; the next write keeps them too.
      var cut:SharedObject = SharedObject.getLocal("cut");
      trace("cut file", cut.data.note, cut.data.last, "broken" in cut.data);
      cut.data.added = 1;
      cut.flush();
      cut.close();
      cut = SharedObject.getLocal("cut");
      trace("cut file rewritten", cut.data.note, cut.data.last, cut.data.added);
      // The file planted between the runs in the local files' site of the user store is measured, then
      // deleted (the application's own objects are in its store, which no URL names).
      var site:String = "file:///";
      trace("site usage", SharedObject.getDiskUsage(site), "deleteAll", SharedObject.deleteAll(site),
            "after", SharedObject.getDiskUsage(site));
      // Changing the data and flushing again replaces the file; the reader of the first run is gone.
      game.data.runs = 2;
      trace("flush again", game.flush(), SharedObject.getLocal("game").data.runs);
    }
  }
}
