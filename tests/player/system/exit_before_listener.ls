// System.exit in the first of two listeners of one event: the second, which would run after it in
// the same dispatch, never runs, nor does any listener of a later frame.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.System;

  public class exit_before_listener extends MovieClip {
    public function exit_before_listener() {
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        trace("first listener exits");
        System.exit(6);
      });
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        trace("second listener must not run");
      });
    }
  }
}
