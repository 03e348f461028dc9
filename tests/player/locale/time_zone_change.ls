// The device's time zone changes during the run (the input script's timezone line, between the first
// and the third frame the movie hears): Date's local fields and offset, and a formatter made before the
// change, follow it from then on; UTC output stays as it was.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.globalization.DateTimeFormatter;

  public class time_zone_change extends MovieClip {
    private var frames:int = 0;
    private var formatter:DateTimeFormatter = new DateTimeFormatter("en-US");
    // 2026-01-15T12:30:00Z and 2026-07-15T12:30:00Z.
    private var instants:Array = [new Date(Date.UTC(2026, 0, 15, 12, 30)), new Date(Date.UTC(2026, 6, 15, 12, 30))];

    public function time_zone_change() {
      formatter.setDateTimePattern("yyyy-MM-dd HH:mm");
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      frames++;
      if (frames != 1 && frames != 3) return;
      for each (var instant:Date in instants) {
        trace("frame", frames, "offset", instant.getTimezoneOffset(), "hours", instant.hours,
              "formatted", formatter.format(instant), "utc", formatter.formatUTC(instant));
      }
    }
  }
}
