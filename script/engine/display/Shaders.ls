// The shader classes: a pixel kernel for fills, filters, blends and jobs. The kernel is parsed by the
// native half of ShaderData, which also creates the parameter and input objects; these script halves
// only connect the constructors to the native accessors.
package lumio.display {
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;

  public class Shader {
    public function Shader(code:ByteArray = null) {
      super();
      if (code) byteCode = code;
    }

    // Every assignment parses the kernel into a fresh ShaderData, dropping the earlier parameter values.
    public function set byteCode(code:ByteArray):void {
      data = new ShaderData(code);
    }

    public native function get data():ShaderData;
    public native function set data(value:ShaderData):void;
    public native function get precisionHint():String;
    public native function set precisionHint(value:String):void;
  }

  // The kernel's parameters and inputs appear as dynamic properties, by name.
  public final dynamic class ShaderData {
    public function ShaderData(byteCode:ByteArray) {
      super();
      _setByteCode(byteCode);
    }

    private native function _setByteCode(code:ByteArray):void;
  }

  public final dynamic class ShaderParameter {
    public function ShaderParameter() {
      super();
    }

    public native function get value():Array;
    public native function set value(v:Array):void;
    public native function get type():String;
    public native function get index():int;
  }

  public final dynamic class ShaderInput {
    public function ShaderInput() {
      super();
    }

    public native function get input():Object;
    public native function set input(value:Object):void;
    public native function get width():int;
    public native function set width(value:int):void;
    public native function get height():int;
    public native function set height(value:int):void;
    public native function get channels():int;
    public native function get index():int;
  }

  // Runs a shader over a target outside the display list; the native half does the work and sends
  // the completion event.
  public class ShaderJob extends EventDispatcher {
    public function ShaderJob(shader:Shader = null, target:Object = null, width:int = 0, height:int = 0) {
      super();
      if (shader) this.shader = shader;
      if (target) this.target = target;
      this.width = width;
      this.height = height;
    }

    // With waitForCompletion the call returns when the job is done.
    public native function start(waitForCompletion:Boolean = false):void;
    public native function cancel():void;
    public native function get shader():Shader;
    public native function set shader(value:Shader):void;
    public native function get target():Object;
    public native function set target(value:Object):void;
    public native function get width():int;
    public native function set width(value:int):void;
    public native function get height():int;
    public native function set height(value:int):void;
    public native function get progress():Number;
  }
}
