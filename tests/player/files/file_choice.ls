// The file the open dialog chose stays the choosing reference's own, its path on the native side: a
// subclass that hears the choice is handed an opaque number, not the path; another reference handed
// that number has no file (2037) and nothing to load; a browse cancelled before the dialog answers
// chooses nothing. The folder's one file has a name that is not valid UTF-8 (byte 0xFF), and loads.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.FileReference;
  import lumio.net.lumio_file_choice;

  public class file_choice extends Sprite {
    private var held:Array = [];
    private var steps:Array;

    public function file_choice() {
      steps = [
        function():void {
          var spy:Spy = new Spy();
          held.push(spy);
          spy.addEventListener(Event.SELECT, function(e:Event):void {
            trace("subclass handed a", typeof Spy.handed, "type", spy.type, "size", spy.size);
            var other:FileReference = new FileReference();
            other.lumio_file_choice::chosenFileTaken(Spy.handed);
            attempt("another reference's name", function():void { trace(other.name); });
            attempt("another reference's load", function():void { other.load(); });
            spy.load();
          });
          spy.addEventListener(Event.COMPLETE, function(e:Event):void {
            trace("subclass loaded", spy.data.length, "bytes");
            next();
          });
          spy.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
            trace("subclass load", e.errorID);
            next();
          });
          trace("subclass browse", spy.browse());
        },
        function():void {
          var cancelled:FileReference = new FileReference();
          held.push(cancelled);
          cancelled.addEventListener(Event.SELECT, function(e:Event):void { trace("cancelled browse selected"); });
          trace("cancelled browse", cancelled.browse());
          cancelled.cancel();
          var later:FileReference = new FileReference();
          held.push(later);
          later.addEventListener(Event.SELECT, function(e:Event):void {
            attempt("cancelled reference's name", function():void { trace(cancelled.name); });
            attempt("cancelled reference's load", function():void { cancelled.load(); });
            trace("later browse selected", later.type);
          });
          trace("later browse", later.browse());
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

  // Hears the dialog's choice as a subclass may, and keeps what it is handed.
  class Spy extends FileReference {
    public static var handed:*;

    override lumio_file_choice function chosenFileTaken(handle:Number):void {
      handed = handle;
      super.lumio_file_choice::chosenFileTaken(handle);
    }
  }
}
