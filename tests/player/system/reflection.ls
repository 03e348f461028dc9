// Reflection by class name from lumio.utils (with the class alias in a description, and read alone by
// getAliasName), the script halves of the sampler package: stack frame texts and the callback setter,
// the debugger and profiler functions, which change nothing here (no debugger is connected), and the
// authoring tool's commands, which a player refuses.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.net.registerClassAlias;
  import lumio.sampler.StackFrame;
  import lumio.sampler.setSamplerCallback;
  import lumio.debugger.enterDebugger;
  import lumio.profiler.profile;
  import lumio.profiler.showRedrawRegions;
  import lumio.utils.describeType;
  import lumio.utils.getAliasName;
  import lumio.utils.getQualifiedClassName;
  import lumio.utils.getQualifiedSuperclassName;
  import qorvane.utils.ZQEndCommand;
  import qorvane.utils.ZQExecute;

  public class reflection extends MovieClip {
    public function reflection() {
      trace("names:", getQualifiedClassName(new Sprite()), getQualifiedSuperclassName(Sprite),
            getQualifiedClassName(3), getQualifiedSuperclassName(Object));
      var plain:XML = describeType(new ReflectedPoint());
      trace("without alias:", plain.@name, plain.@alias.length(), plain.factory.length(), plain.variable.length());
      registerClassAlias("game.Point", ReflectedPoint);
      trace("instance alias:", describeType(new ReflectedPoint()).@alias, "class alias:", describeType(ReflectedPoint).@alias);
      trace("variables:", describeType(new ReflectedPoint()).variable.@name.toXMLString().split("\n").sort().join(","));
      trace("number:", describeType(1.5).@name, describeType(1.5).@alias.length());
      var values:Array = [null, undefined, new ReflectedPoint(), ReflectedPoint, new Sprite(), 7, "text"];
      var aliases:Array = [];
      for each (var value:* in values) aliases.push(String(getAliasName(value)));
      trace("aliases:", aliases.join(" "));
      registerClassAlias("decimal", Number);
      trace("alias of a registered primitive class:", getAliasName(7.5), getAliasName(Number), getAliasName("7"));
      enterDebugger();
      profile(true);
      showRedrawRegions(true, 0x00FF00);
      showRedrawRegions(false);
      trace("debugger and profiler calls returned");
      for each (var command:Function in [function():void { ZQExecute("publish"); }, function():void { ZQEndCommand(1, 2); }]) {
        try {
          command();
        } catch (error:Error) {
          trace("authoring command:", error);
        }
      }

      var frame:StackFrame = new StackFrame();
      frame.name = "step";
      frame.file = "";
      frame.line = 7;
      trace("frames:", frame, frame.scriptID);
      frame.file = "Game.ls";
      trace("frames:", frame);
      frame.file = null;
      trace("frames:", frame);

      setSamplerCallback(function():void { throw new Error("ignored"); });
      setSamplerCallback(null);
      trace("callback set");
    }
  }

  class ReflectedPoint {
    public var x:Number = 0;
    public var y:Number = 0;
  }
}
