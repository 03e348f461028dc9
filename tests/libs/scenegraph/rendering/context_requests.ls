// Context requests on a view that draws on the CPU, where every request ends in ErrorEvent 3702: a
// profile the engine refuses at once and one answered with an error event are each followed 1 ms
// later by the next, the last one's error reaches the other listeners with the request's own
// listeners gone; and calls held while the application is inactive ("app resign" to "app active" in
// context_requests.in) run in order at its activation, a failing one reported without stopping the rest.
package {
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.utils.setTimeout;

  import skylark.utils.RenderUtil;
  import skylark.utils.SystemUtil;

  public class context_requests extends Sprite {
    private var _frame:int;
    private var _callsHeld:Boolean;

    public function context_requests() {
      var stage3D:Stage3D = stage.stage3Ds[0];
      var profiles:Array = ["noSuchProfile", "standard", "baseline"];
      // Ahead of the request's own listener: every error event, the stopped ones too.
      stage3D.addEventListener(ErrorEvent.ERROR, function (event:ErrorEvent):void {
        trace("frame", _frame, "error", event.errorID, "profiles left", JSON.stringify(profiles));
      }, false, 200);
      stage3D.addEventListener(ErrorEvent.ERROR, function (event:ErrorEvent):void {
        trace("frame", _frame, "heard", event.errorID, "request listeners left",
              stage3D.hasEventListener(Event.CONTEXT3D_CREATE));
      });
      RenderUtil.requestContext3D(stage3D, "auto", profiles);
      trace("after the call", JSON.stringify(profiles));
      // Timers of the same delay run in the order they were set: this one after the retry.
      setTimeout(function ():void { trace("a millisecond later", JSON.stringify(profiles)); }, 1);

      // The utilities follow the activation from their first use on.
      SystemUtil.initialize();
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      ++_frame;
      var active:Boolean = SystemUtil.isApplicationActive;
      trace("frame", _frame, "active", active);
      if (!active && !_callsHeld) {
        _callsHeld = true;
        SystemUtil.executeWhenApplicationIsActive(function (word:String, count:int):void {
          trace("first held call", word, count, "active", SystemUtil.isApplicationActive);
        }, "held", 1);
        SystemUtil.executeWhenApplicationIsActive(function ():void { throw new Error("refused"); });
        SystemUtil.executeWhenApplicationIsActive(function (...rest):void { trace("third held call", rest); }, 2, 3);
        trace("calls made while inactive");
      } else if (active && _callsHeld) {
        _callsHeld = false;
        SystemUtil.executeWhenApplicationIsActive(function ():void { trace("called at once"); });
      }
    }
  }
}
