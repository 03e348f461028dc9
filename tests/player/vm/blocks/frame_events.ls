// Listeners for the player's own events. Each records what reached it in trace lines; the test drives
// the deliveries frame by frame and reads the lines back.
package {
  import lumio.events.*;
  import lumio.net.NetMonitor;

  public var frame:int = 0;
  public var clip:EventDispatcher = new EventDispatcher();
  public var late:EventDispatcher = new EventDispatcher();
  public var failing:EventDispatcher = new EventDispatcher();
  public var app:EventDispatcher = new EventDispatcher();
  public var painter:EventDispatcher = new EventDispatcher();
  public var loader:EventDispatcher = new EventDispatcher();

  clip.addEventListener(Event.ENTER_FRAME, function(e:Event):void {
    frame++;
    trace("clip " + e.type + " " + frame);
    // Joins during the walk: it hears only later frames.
    if (frame == 1) late.addEventListener(Event.ENTER_FRAME, function(e:Event):void { trace("late " + e.type); });
  });
  clip.addEventListener(Event.FRAME_CONSTRUCTED, function(e:Event):void { trace("clip " + e.type); });
  clip.addEventListener(Event.EXIT_FRAME, function(e:Event):void { trace("clip " + e.type); });
  failing.addEventListener(Event.ENTER_FRAME, function(e:Event):void {
    if (frame == 2) throw new Error("listener failed on frame 2");
  });
  app.addEventListener(Event.ACTIVATE, function(e:Event):void { trace("app " + e.type); });
  app.addEventListener(Event.DEACTIVATE, function(e:Event):void { trace("app " + e.type); });
  app.addEventListener(ThrottleEvent.THROTTLE, function(e:ThrottleEvent):void {
    trace("app " + e.type + " " + e.state + " " + e.targetFrameRate);
  });
  painter.addEventListener(Event.RENDER, function(e:Event):void { trace("painter " + e.type); });
  painter.addEventListener(Event.RESIZE, function(e:Event):void { trace("painter " + e.type); });
  // The uncaughtError listeners of the movie's LoaderInfo: they may keep an error from being printed.
  public var errors:EventDispatcher = new EventDispatcher();
  public var preventing:Boolean = false;
  errors.addEventListener("uncaughtError", function(e:Event):void { trace("heard " + e.type); });
  errors.addEventListener("uncaughtError", function(e:Event):void { if (preventing) e.preventDefault(); });
  // The last uncaughtError event heard.
  public var heardError:Event;
  errors.addEventListener("uncaughtError", function(e:Event):void { heardError = e; });
  public var label:EventDispatcher = new EventDispatcher();
  label.addEventListener(Event.FRAME_LABEL, function(e:Event):void { trace("label " + e.type); });
  loader.addEventListener("allComplete", function(e:Event):void { trace("loader " + e.type + " " + (e.target == loader)); });
  // Net monitors: the first two say which stream they heard of (the first also how many streams it
  // lists) and the first lets the second go as it hears, then fails (the test collects while the
  // failure is reported); the third only listens.
  public var monitors:Array = [new NetMonitor(), new NetMonitor(), new NetMonitor()];
  monitors[0].addEventListener(NetMonitorEvent.NET_STREAM_CREATE, function(e:NetMonitorEvent):void {
    trace("first monitor heard " + e.netStream.name + " " + monitors[0].listStreams().length);
    monitors[1] = null;
    throw new Error("first monitor failed");
  });
  monitors[1].addEventListener(NetMonitorEvent.NET_STREAM_CREATE, function(e:NetMonitorEvent):void {
    trace("second monitor heard " + e.netStream.name);
  });
}
