// Reflection by class name from lumio.utils (with the class alias in a description), and the script
// halves of the sampler package: stack frame texts and the callback setter.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.net.registerClassAlias;
  import lumio.sampler.StackFrame;
  import lumio.sampler.setSamplerCallback;
  import lumio.utils.describeType;
  import lumio.utils.getQualifiedClassName;
  import lumio.utils.getQualifiedSuperclassName;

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
