// Loaded by user_actions from the loopback server, this movie runs as remote content, which passes the
// user test of the file dialogs only while a user's input is handled. Before any click, browse, save,
// download and a list's browse are refused (2176). Its first two clicks (it covers the stage) run them:
// the list's browse chooses the open dialog's files ("select"; a reference's browse meanwhile is
// refused, 2041, and its second click's browse chooses the first of them), the download (first, as a
// browsing session would refuse it) saves its own server's text.txt through the save dialog ("open",
// "complete"; the wrapper lists the saved file), and the save ends with "cancel"; each one's events
// are shown once all have ended. On the frame after them, outside a click, each is refused again
// (2176). Then it tells its loader through the shared events. Played as the root movie, it only names
// its sandbox.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IEventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.MouseEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.net.FileReference;
  import lumio.net.FileReferenceList;
  import lumio.net.URLRequest;
  import lumio.system.Security;

  public class user_actions_child extends MovieClip {
    private var server:String;
    // Per operation, its events in order; shown once every operation has ended.
    private var logs:Object = {};
    // The operations of both clicks that have not ended.
    private var running:int = 4;
    private var clicks:int = 0;
    private var list:FileReferenceList = new FileReferenceList();
    private var single:FileReference = new FileReference();

    public function user_actions_child() {
      trace("child sandbox", Security.sandboxType);
      if (loaderInfo.loader == null) return;
      server = loaderInfo.url.substring(0, loaderInfo.url.lastIndexOf("/"));
      graphics.beginFill(0x3366CC);
      graphics.drawRect(0, 0, 2000, 2000);
      tryAll("before the click");
      addEventListener(MouseEvent.CLICK, onClick);
    }

    private function onClick(event:MouseEvent):void {
      if (++clicks == 2) {
        removeEventListener(MouseEvent.CLICK, onClick);
        watch("browse", single, [Event.SELECT, Event.CANCEL]);
        trace("second click browse", single.browse());
        return;
      }
      watch("list browse", list, [Event.SELECT, Event.CANCEL]);
      var downloading:FileReference = new FileReference();
      watch("download", downloading,
            [Event.COMPLETE, Event.CANCEL, IOErrorEvent.IO_ERROR, SecurityErrorEvent.SECURITY_ERROR]);
      var saving:FileReference = new FileReference();
      watch("save", saving, [Event.CANCEL]);
      downloading.download(new URLRequest(server + "/text.txt"));
      saving.save("text", "saved.txt");
      trace("first click list browse", list.browse());
      try {
        // The list's session is the one browsing session: a reference's browse waits for the next click.
        single.browse();
      } catch (error:Error) {
        trace("first click browse while the list's runs", error.errorID);
      }
    }

    private function watch(label:String, target:IEventDispatcher, endings:Array):void {
      logs[label] = [];
      for each (var type:String in [Event.OPEN].concat(endings)) {
        target.addEventListener(type, function(event:Event):void {
          logs[label].push(event.type);
          if (event.type == Event.OPEN) return;
          var reference:FileReference;
          if (label == "list browse") {
            var names:Array = [];
            for each (reference in list.fileList) names.push(reference.name + " " + reference.size);
            logs[label].push(names.join(", "));
          }
          if (label == "browse") logs[label].push(single.name);
          if (--running == 0) done();
        });
      }
    }

    private function done():void {
      for each (var label:String in ["list browse", "browse", "download", "save"]) trace(label, logs[label].join(" "));
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        removeEventListener(Event.ENTER_FRAME, arguments.callee);
        tryAll("after the click");
        loaderInfo.sharedEvents.dispatchEvent(new Event("childDone"));
      });
    }

    private function tryAll(when:String):void {
      attempt(when, "browse", function():void { new FileReference().browse(); });
      attempt(when, "list browse", function():void { new FileReferenceList().browse(); });
      attempt(when, "save", function():void { new FileReference().save("text", "saved.txt"); });
      attempt(when, "download", function():void {
        new FileReference().download(new URLRequest(server + "/text.txt"));
      });
    }

    private function attempt(when:String, label:String, body:Function):void {
      try {
        body();
        trace(when, label, "allowed");
      } catch (error:Error) {
        trace(when, label, error.errorID);
      }
    }
  }
}
