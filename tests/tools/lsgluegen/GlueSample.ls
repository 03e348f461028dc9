// A small block with one native of each shape the glue generator handles: package functions with
// defaults of every native form and a rest parameter, a native class with an instance type whose
// creation is generated from its metadata, an accessor pair, a method in the LS3 namespace, static
// methods, a class script code may not construct, and an enumeration class whose constants the
// constants header gives.
package {
  public namespace LS3 = "lumio:builtin";

  public native function sampleAdd(a:int, b:int = 5):int;
  public native function sampleDefaults(n:Number = undefined, u:uint = 7, flag:Boolean = true,
                                        s:String = "d\u00e9j\u00e0 \"vu\"", any:* = null, none:String = null,
                                        big:uint = 4294967295, negative:int = -2147483648):String;
  public native function sampleRest(first:String, ...rest):uint;
  public native function sampleHalf(x:Number):Number;
  public native function sampleFlags(a:Boolean, b:* = undefined):Boolean;
  public native function sampleMissing():void;

  [native(cls="SampleClass", instance="SampleObject", methods="auto", create="instance")]
  public class Sample {
    public native function get size():int;
    public native function set size(value:int):void;
    LS3 native function twice(x:Number = 1.5):Number;
    public static native function make(...args):Sample;
    private static native function _describe(o:*, radix:int = 10):String;
  }

  [native(cls="SealedClass", methods="auto", construct="none")]
  public class Sealed {
  }

  // Constants of each kind with a value in the block; the private one, the instance one and the
  // one computed by the class initialiser are left out, and names C++ reserves get a '_'.
  public final class SampleMode {
    public static const FIRST:String = "first";
    public static const SECOND_ONE:String = "d\u00e9j\u00e0 \"vu\"";
    public static const COUNT:int = -3;
    public static const MASK:uint = 4294967295;
    public static const RATIO:Number = 0.5;
    public static const ON:Boolean = true;
    public static const EOF:String = "eof";
    public static const LAST:String = "last";
    private static const HIDDEN:String = "hidden";
    public static const LATER:String = FIRST + LAST;
    public const OWN:String = "own";
  }
}
