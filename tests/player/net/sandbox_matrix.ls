// The sandbox matrix (sandbox_matrix.table) as a script test: this movie, the application's, reads the
// table, then loads sandbox_matrix_probe into each sandbox it can reach: from its own folder
// (application), from the loopback server (remote), and copied into the application's storage, once
// as it is (local with file) and once built to use the network (local with network). Each probe asks
// for the table's targets on the shared events and answers with the error id of every request; this
// movie prints the answers as the table's rows, marking a probe that runs in another sandbox than
// planned, a cell that differs from the table, and a row of the table no probe answered.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.filesystem.File;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.system.Security;

  public class sandbox_matrix extends MovieClip {
    // [name, URL, whether it is an upload] of each target the probes open, and each row's cells by "sandbox target".
    private var targets:Array = [];
    private var expected:Object = {};
    private var expectedOrder:Array = [];
    private var answered:Object = {};
    private var probes:Array;
    private var held:Array = [];

    public function sandbox_matrix() {
      trace("root sandbox", Security.sandboxType);
      whenLoaded("sandbox_matrix.table", function(table:String):void {
        readTable(table);
        whenLoaded("sandbox_matrix.port", function(port:String):void {
          for each (var copied:String in ["sandbox_matrix_probe.lmv", "sandbox_matrix_probe_network.lmv"]) {
            new File("app:/" + copied).copyTo(File.applicationStorageDirectory.resolvePath(copied), true);
          }
          probes = [["application", "sandbox_matrix_probe.lmv"],
                    ["remote", "http://127.0.0.1:" + port + "/sandbox_matrix_probe.lmv"],
                    ["localWithFile", "app-storage:/sandbox_matrix_probe.lmv"],
                    ["localWithNetwork", "app-storage:/sandbox_matrix_probe_network.lmv"]];
          nextProbe();
        });
      });
    }

    private function whenLoaded(url:String, done:Function):void {
      var loader:URLLoader = new URLLoader();
      held.push(loader);
      loader.addEventListener(Event.COMPLETE, function(event:Event):void { done(String(loader.data)); });
      loader.load(new URLRequest(url));
    }

    // Lines of words: "target NAME URL [+LENGTH | upload]" (a URL of "-" names a target no request reaches), or
    // "SANDBOX TARGET DATA MOVIE SOUND NAVIGATION OUTCOME"; "#" starts a comment line.
    private function readTable(text:String):void {
      for each (var line:String in text.split("\n")) {
        var words:Array = line.split(/\s+/).filter(function(word:String, i:int, all:Array):Boolean { return word != ""; });
        if (words.length == 0 || words[0].charAt(0) == "#") continue;
        if (words[0] == "target") {
          var url:String = words[2];
          if (url == "-") continue;
          const how:String = words.length > 3 ? words[3] : "";
          if (how.charAt(0) == "+") {
            const length:int = int(how.substring(1));
            while (url.length < length) url += "a";
          }
          targets.push([words[1], url, how == "upload"]);
          continue;
        }
        var key:String = words[0] + " " + words[1];
        expected[key] = words.slice(2).join(" ");
        expectedOrder.push(key);
      }
    }

    private function nextProbe():void {
      if (probes.length == 0) {
        for each (var key:String in expectedOrder) {
          if (!(key in answered) && expected[key] != "- - - - -") trace("no answer for the table's row", key);
        }
        trace("matrix done");
        return;
      }
      const planned:String = probes[0][0];
      const url:String = probes[0][1];
      probes.shift();
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.sharedEvents.addEventListener("matrixTargets", function(event:Event):void {
        Object(event).targets = targets;
      });
      loader.contentLoaderInfo.sharedEvents.addEventListener("matrixResults", function(event:Event):void {
        const sandbox:String = Object(event).sandbox;
        if (sandbox != planned) trace("probe", url, "runs as", sandbox, "not", planned);
        for each (var row:String in Object(event).rows) printRow(sandbox, row.split(" "));
        nextProbe();
      });
      loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace("probe", url, "did not load", event.errorID);
        nextProbe();
      });
      loader.load(new URLRequest(url));
    }

    // One row as the table writes it, with the table's cells after it where they differ.
    private function printRow(sandbox:String, cells:Array):void {
      const key:String = sandbox + " " + cells[0];
      answered[key] = true;
      const ids:String = cells.slice(1).join(" ");
      var line:String = padded(sandbox, 17) + padded(cells[0], 13);
      for (var i:int = 1; i < cells.length; ++i) line += padded(cells[i], i < 4 ? 6 : 11);
      line = line.replace(/\s+$/, "");
      if (expected[key] != ids) line += "   <- the table says " + expected[key];
      trace(line);
    }

    private static function padded(text:String, width:int):String {
      while (text.length < width) text += " ";
      return text;
    }
  }
}
