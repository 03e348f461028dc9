// A shader job finished: the bitmap, byte array or vector it wrote. The bitmap is typed Object
// until the bitmap classes exist.
package lumio.events {
  import lumio.utils.ByteArray;

  public class ShaderEvent extends Event {
    public static const COMPLETE:String = "complete";

    private var m_bitmapData:Object;
    private var m_byteArray:ByteArray;
    private var m_vector:Vector.<Number>;

    public function ShaderEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                bitmapData:Object = null, byteArray:ByteArray = null, vector:Vector.<Number> = null) {
      super(type, bubbles, cancelable);
      m_bitmapData = bitmapData;
      m_byteArray = byteArray;
      m_vector = vector;
    }

    public function get bitmapData():Object { return m_bitmapData; }
    public function set bitmapData(value:Object):void { m_bitmapData = value; }
    public function get byteArray():ByteArray { return m_byteArray; }
    public function set byteArray(value:ByteArray):void { m_byteArray = value; }
    public function get vector():Vector.<Number> { return m_vector; }
    public function set vector(value:Vector.<Number>):void { m_vector = value; }

    override public function clone():Event {
      return new ShaderEvent(type, bubbles, cancelable, bitmapData, byteArray, vector);
    }

    override public function toString():String {
      return formatToString("ShaderEvent", "type", "bubbles", "cancelable", "eventPhase", "bitmapData", "byteArray",
                            "vector");
    }
  }
}
