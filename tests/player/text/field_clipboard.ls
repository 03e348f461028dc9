// The clipboard commands of a focused input field, from the clipboard keys and from the application's
// edit commands: copy and cut write the host clipboard (the general clipboard then lists text), paste
// offers the text as "textInput", which a listener may refuse, and every change raises "change".
package {
  import lumio.desktop.Clipboard;
  import lumio.desktop.NativeApplication;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.TextEvent;
  import lumio.text.TextField;
  import lumio.text.TextFieldType;

  public class field_clipboard extends MovieClip {
    public var entry:TextField;
    private var frames:int = 0;
    private var changes:int = 0;
    private var refuse:Boolean = false;

    public function field_clipboard() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function show(label:String):void {
      trace(label + ": \"" + entry.text + "\" [" + entry.selectionBeginIndex + "," + entry.selectionEndIndex +
            "] changes " + changes + ", clipboard " + Clipboard.generalClipboard.formats.join(","));
    }

    private function step(event:Event):void {
      frames++;
      var application:NativeApplication = NativeApplication.nativeApplication;
      if (frames == 1) {
        entry.type = TextFieldType.INPUT;
        entry.addEventListener(Event.CHANGE, function(e:Event):void { changes++; });
        entry.addEventListener(TextEvent.TEXT_INPUT, function(e:TextEvent):void {
          trace("textInput \"" + e.text + "\"" + (refuse ? " refused" : ""));
          if (refuse) e.preventDefault();
          refuse = !refuse;
        });
        trace("without focus: copy " + application.copy() + ", selectAll " + application.selectAll());
        stage.focus = entry;
        entry.setSelection(6, 11);
        show("start");
      } else if (frames == 4) {
        show("copied");
        entry.setSelection(11, 11);
      } else if (frames == 7) {
        show("pasted once");
      } else if (frames == 10) {
        show("refused");
        entry.setSelection(0, 6);
      } else if (frames == 13) {
        show("cut");
        trace("selectAll " + application.selectAll());
        show("all selected");
        entry.setSelection(5, 5);
        trace("clear without a selection " + application.clear());
        entry.setSelection(0, 5);
        trace("clear " + application.clear() + ", copy without a selection " + application.copy());
        entry.setSelection(0, 0);
        trace("paste " + application.paste());
        show("pasted");
        entry.type = TextFieldType.DYNAMIC;
        entry.setSelection(0, 4);
        trace("read only: cut " + application.cut() + ", paste " + application.paste() + ", copy " + application.copy());
        entry.displayAsPassword = true;
        trace("password: copy " + application.copy());
        removeEventListener(Event.ENTER_FRAME, step);
      }
    }
  }
}
