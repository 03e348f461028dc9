// FileReferenceList and FileReference.browse over the headless host's open dialog, which chooses the
// files of a folder (open_dialog beside this test) that the filters offer: the list's browse shows
// "select" on the second frame with a FileReference per file, in the order of their names (name, type
// and size read from each); a filter picks some of them; one that offers none ends with "cancel"; a
// single browse chooses the first file it offers, whose bytes load then (a second load meanwhile is
// refused, 2174); a reference the dialog did not answer has no file (2037); a File's browse makes the chosen file
// the File's. One browsing session runs at a time, of any list or reference (2041), and filter lists
// are checked (2097). Lines after the file load carry no frame number: the load completes on its own time.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.net.FileFilter;
  import lumio.net.FileReference;
  import lumio.net.FileReferenceList;

  public class file_reference_list extends Sprite {
    private var frame:int = 0;
    private var list:FileReferenceList = new FileReferenceList();
    private var steps:Array;

    public function file_reference_list() {
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { frame++; });
      trace("fileList before browse", list.fileList);
      list.addEventListener(Event.SELECT, function(e:Event):void {
        var names:Array = [];
        for each (var reference:FileReference in list.fileList) {
          names.push(reference.name + " " + reference.type + " " + reference.size);
        }
        trace("frame", frame, "list select:", names.join(", "));
        next();
      });
      list.addEventListener(Event.CANCEL, function(e:Event):void {
        trace("frame", frame, "list cancel, fileList", list.fileList.length);
        next();
      });
      var filterCases:Array = [
        ["empty list", []],
        ["no description", [new FileFilter("", "*.txt")]],
        ["no patterns", [new FileFilter("Texts", null)]],
        ["null filter", [null]],
        ["file type on the second only", [new FileFilter("Texts", "*.txt"), new FileFilter("Data", "*.bin", "BINA")]],
        ["file type on the first only", [new FileFilter("Texts", "*.txt", "TEXT"), new FileFilter("Data", "*.bin")]]
      ];
      steps = [
        function():void {
          trace("browse", list.browse(), "fileList now", list.fileList.length);
          attempt("second list browse", function():void { new FileReferenceList().browse(); });
          attempt("reference browse meanwhile", function():void { new FileReference().browse(); });
        },
        function():void {
          for each (var filterCase:Array in filterCases) {
            attempt(filterCase[0], function():void { list.browse(filterCase[1]); });
          }
          trace("texts", list.browse([new FileFilter("Texts", "*.txt"), new FileFilter("Typed", "*.xyz;*.none")]));
        },
        function():void {
          trace("pictures", list.browse([new FileFilter("Pictures", "*.gif;*.png")]));
        },
        // A line break separates patterns: a filter of one offers nothing, not every file.
        function():void {
          trace("line break", list.browse([new FileFilter("Nothing", "\n")]));
        },
        function():void {
          var single:FileReference = new FileReference();
          attempt("single's name before", function():void { trace(single.name); });
          attempt("single's type before", function():void { trace(single.type); });
          attempt("single's size before", function():void { trace(single.size); });
          single.addEventListener(Event.SELECT, function(e:Event):void {
            trace("frame", frame, "single select:", single.name, single.type, single.size, single.extension);
            single.load();
            attempt("second load", function():void { single.load(); });
          });
          single.addEventListener(Event.COMPLETE, function(e:Event):void {
            var bytes:Array = [];
            for (var i:int = 0; i < single.data.length; i++) bytes.push(single.data[i]);
            trace("single loaded", bytes);
            next();
          });
          trace("single", single.browse([new FileFilter("Data", "*.bin;*.txt")]));
        },
        // A reference the dialog did not answer has no file to read.
        function():void {
          var unchosen:FileReference = new FileReference();
          attempt("unchosen size", function():void { trace(unchosen.size); });
          attempt("unchosen load", function():void { unchosen.load(); });
          trace("unchosen data", unchosen.data);
          next();
        },
        // A File's browse makes the chosen file its own.
        function():void {
          var file:File = new File();
          file.addEventListener(Event.SELECT, function(e:Event):void {
            trace("File select:", file.name, file.size, file.exists, file.isDirectory);
          });
          trace("File", file.browse([new FileFilter("Data", "*.bin")]));
        }
      ];
      next();
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    private function attempt(label:String, body:Function):void {
      try {
        body();
        trace(label, "allowed");
      } catch (error:Error) {
        trace(label, error.errorID);
      }
    }
  }
}
