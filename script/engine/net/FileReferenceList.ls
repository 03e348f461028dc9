// Several files of the local file system the user chooses at once: browse opens the host's open dialog
// for several files; on a later frame "select" follows with fileList holding a FileReference per
// chosen file, or "cancel" when none was chosen. The checks are those of FileReference.browse, but for
// the one-operation rule, which a list does not have.
package lumio.net {
  import lumio.events.Event;
  import lumio.events.EventDispatcher;

  public class FileReferenceList extends EventDispatcher {
    // null until the first browse; a new array for each browse, filled when the files are chosen.
    private var m_fileList:Array;

    public function FileReferenceList() {
      super();
    }

    public function get fileList():Array { return m_fileList; }

    // false outside the root player.
    public function browse(typeFilter:Array = null):Boolean {
      if (!FileReference.checkBrowse("FileReferenceList.browse")) return false;
      var patterns:String = FileReference.filterPatterns(typeFilter);
      var list:Array = [];
      m_fileList = list;
      FileReference.browseFiles(true, patterns, function(chosen:Array):void {
        if (chosen.length == 0) {
          dispatchEvent(new Event(Event.CANCEL));
          return;
        }
        for each (var handle:Number in chosen) list.push(FileReference.chosenReference(handle));
        dispatchEvent(new Event(Event.SELECT));
      });
      return true;
    }
  }
}
