// The root's cursor rules as a table, run once the root exists: each row an operation, then the
// current, previous and last-level names, the do-not-touch sign, whether the cursor is hidden. This
// device has no native cursors, so its platform cursor name reads null (stored as the last level's).
// The menu's sign calls are echoed between the rows.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.SRoot;
  import quenby.utils.Console;

  public class cursors extends PondwickiOS {
    public function cursors() {
      super();
      var done:Boolean = false;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (done || root == null || root.pondwickMenu == null) return;
        done = true;
        Console.echo = true;
        var rows:Array = [
          ["setNormalCursor", function():void { root.setNormalCursor(); }],
          ["setNormalCursor again", function():void { root.setNormalCursor(); }],
          ["setButtonCursor", function():void { root.setButtonCursor(); }],
          ["setMoveCursor while locked", function():void {
            root.isCursorLocked = true;
            root.setMoveCursor();
            root.isCursorLocked = false;
          }],
          ["setZakazCursor", function():void { root.setZakazCursor(); }],
          ["setPreviousCursor", function():void { root.setPreviousCursor(); }],
          ["setButtonCursor2 without previous", function():void { root.setButtonCursor2(false); }],
          ["setZakazCursor during a clue", function():void {
            root.pondwickMenu.isClue = true;
            root.setZakazCursor();
          }],
          ["setNormalCursor2", function():void { root.setNormalCursor2(); }],
          ["restoreLastLevelCursor", function():void { root.restoreLastLevelCursor(); }]];
        for each (var row:Array in rows) {
          row[1]();
          trace(row[0] + ": current " + root.currentCursor + " previous " + root.previousCursor + " last " +
                root.lastLevelCursor + " sign " + root.isNesahat + " hidden " + root.cursorHidden);
        }
        Console.echo = false;
      });
    }
  }
}
